#pragma once

// Keeps Noto Sans CJK JP the face of the windows' Japanese text. The printed
// forms need VL Gothic installed, and fontconfig ranks it ahead of Noto for
// every character that the windows' own face lacks: each window would draw
// its Japanese smaller, under lower table headers. A family asked for by
// name, as the forms ask for VL Gothic, is still that family. Call it once,
// before the application object exists.
void keepNotoForJapanese();
