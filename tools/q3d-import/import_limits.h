#pragma once
#include <cstdint>
#include <string>

// Bounds one import, so that a model that would keep Assimp reading without end, or make it reserve
// more memory than the machine has, stops with a message instead: after `seconds` of wall-clock time
// the process writes "q3d-import: MODEL: gave up after S s" and exits with status 1, and an
// allocation beyond `megabytes` of address space fails, which Assimp reports as the model's failure.
void limit_import(const std::string& model, int32_t seconds, int32_t megabytes);
