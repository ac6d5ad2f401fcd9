#pragma once

class QMessageBox;

// Gives a message box's text the width of its longest line, up to a share
// of the screen, before the box is shown: Qt wraps a line as soon as it
// passes half the screen, and Japanese text, which has no spaces, then breaks
// in the middle of a word. Longer lines still wrap.
void giveTextRoom(QMessageBox *box);
