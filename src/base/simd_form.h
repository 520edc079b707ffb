#pragma once
#include <cstdint>

// The instruction set the inner loops run on: four lanes of SSE2 everywhere (the web build maps them to
// WebAssembly SIMD), or eight lanes of AVX2 where the processor has it. Both give the same bits.
enum class simd_form : uint8_t { sse2, avx2 };

// Whether this build carries the form and this processor runs it.
bool simd_form_runs(simd_form form);

// The form to run: CARNIVAL_SIMD=sse2 or avx2 forces one, otherwise the widest the processor runs; a
// forced form the processor cannot run gives SSE2. Asked once by whoever holds the drawing state, which
// keeps the answer.
simd_form choose_simd_form();

const char* simd_form_name(simd_form form);
