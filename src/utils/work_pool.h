#pragma once

class QThreadPool;

// The threads our own blocking work runs on (the PDF engine, files, databases), never Qt's global
// pool: Qt's painting borrows threads from that one and waits for them, so a long job there (every
// page size of a long book, an outline, a tool's run) would freeze the window meanwhile. Threads
// here may wait for each other (jobs on one document take turns), so there are more of them than
// cores. The application object waits for them when it goes.
QThreadPool* workPool();
