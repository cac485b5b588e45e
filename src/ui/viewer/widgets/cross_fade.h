#pragma once

class QWidget;

// A cross-fade over a widget whose content is about to jump: what it shows now stays on top as a
// picture and fades out over kDurationMs, revealing the new content. UI thread only.
namespace CrossFade {

constexpr int kDurationMs = 250;

// Takes the picture of `target` now; the fading picture is a child of `target` and deletes
// itself when done (or with `target`).
void start(QWidget* target);

} // namespace CrossFade
