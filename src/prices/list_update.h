#pragma once

#include <functional>

class RowListWindow;

// A quote update started from a list window: refused with a beep while the
// program is busy or a message box or question is open; the focused row is
// committed first (a refusal stops it), so a price just typed is saved, not
// replaced by the reload; what the user typed while the update waited for
// its pages is committed before the page is reloaded, and a row only clicked
// into meanwhile is reloaded with the fetched quotes. False when the update
// did not run.
bool runQuoteUpdateFrom(RowListWindow *window, const std::function<void()> &update);
