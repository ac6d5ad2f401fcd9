#pragma once

class QWidget;

// Stores where an MDI child stands as it closes: the frame's position in the
// MDI area and its size, or the main window's client size when it is
// maximised, so that it opens maximised again.
void storeMdiGeometry(const QWidget *window, int *left, int *top, int *width, int *height);
