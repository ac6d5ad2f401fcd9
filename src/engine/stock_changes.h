#pragma once

// Applies the due splits, consolidations, mergers and code or name changes;
// returns the number of trade rows rescaled. Runs on datasets of its own.
int applyStockChanges();
