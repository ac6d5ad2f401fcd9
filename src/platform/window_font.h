#pragma once

class QFont;

// `font` with Noto Sans CJK JP for every character its own face lacks: the
// Japanese of the windows. Left to fontconfig, the Japanese face would be
// whichever it ranks first, and with VL Gothic installed for the printed
// forms that is VL Gothic, which draws smaller and sets table rows lower.
// The Latin text keeps the font's own face.
QFont withJapaneseFace(const QFont &font);

// Gives the application's font the Japanese face above; call it once, after
// the application object exists and before the first window.
void useJapaneseFaceInWindows();
