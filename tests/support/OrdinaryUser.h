#pragma once
#include <functional>
#include <string>

namespace varnel::test {

// The user and group ids an ordinary user's checks run as (nobody, nogroup).
constexpr unsigned kOrdinaryId = 65534;

// Runs check where file permissions bind: at once for an ordinary user; when
// started as the super-user (whom permissions do not stop, as in CI), in a
// child process that becomes user and group kOrdinaryId first. Returns what
// check returns (by convention: what went wrong, empty when nothing did).
// The files the child needs must be reachable by that user.
std::string RunAsOrdinaryUser(const std::function<std::string()>& check);

} // namespace varnel::test
