#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

namespace varnel {

// printf-style formatting for the texts the application shows and writes.
// The compiler checks the arguments against a literal format; a null format
// gives an empty text, never a crash.

// The whole formatted text, however long it gets.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

// Formats into buf of size bytes (terminated whenever size > 0) and returns
// the characters stored, at most size - 1: for lines written in bulk, where a
// string per line would cost.
size_t FormatTo(char* buf, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

} // namespace varnel
