#pragma once

// A kernel marked so is built twice on x86-64, once for AVX2 with FMA and once for the baseline,
// and the loader picks the one the processor runs. Mark the declaration and the definition of a
// non-virtual function; the virtual render() calls it.
// The wider clone fuses its multiply-adds; a kernel whose sound the browser build must match
// writes them with simd::mul_add (mul_add.h), which the page rounds the same way.

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(TAVRIN_NO_CLONES)
#define TAVRIN_WIDE_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define TAVRIN_WIDE_KERNEL
#endif

// Keeps a function's multiplies and adds apart where the wider instruction set would fuse them,
// so what it computes rounds the same on every processor.
#if defined(__GNUC__) && !defined(__clang__)
#define TAVRIN_UNFUSED __attribute__((optimize("fp-contract=off")))
#else
#define TAVRIN_UNFUSED
#endif
