#pragma once

// Makes every button act on assistive technology's Toggle exactly as on a click. Qt's own Toggle
// only flips the check mark and emits no clicked(), which is what the program listens to, so a
// screen reader could check a drawing tool or a setting that then did nothing. The interface
// stands in for Qt's at Qt's own button classes, so a subclass with an interface of its own (a
// page tab, a book card) keeps it. It follows the button's checkable state and menu as they
// change: the interface is made once, often while the button is still being set up.
// Call it once after the QApplication exists, before anything asks for a button's interface.
void installButtonAccessibility();
