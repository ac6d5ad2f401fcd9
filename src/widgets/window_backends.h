#pragma once

// What the windows put under the layers without windows, once, as soon as
// the application object exists: the real message box and question, and the
// activation given back after every modal window. The program's application
// object calls it, and so does the main of the window tests.
void installWindowBackends();
