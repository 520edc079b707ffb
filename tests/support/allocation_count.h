#pragma once
// Counts the allocations of the whole test program: linking carnival_allocation_count replaces the global
// operator new and delete with ones that count, so a binary that links it tests allocation alone.

// Allocations through operator new since the program started.
long allocations_so_far();
