#pragma once

// The straightforward engines the benchmark checks the program's against.
namespace reference {
int cashBalances();
int holdingsRun();
int stockChanges();
} // namespace reference
