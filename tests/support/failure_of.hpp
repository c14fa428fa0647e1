// The failure a piece of code ends the run with, for the tests of runs that must stop.
#pragma once

#include "runtime/failure.hpp"

// The failure that f ends the run with; a Failure "no failure" of status 0 when f returns.
template <typename F>
rt::Failure failure_of(F&& f) {
    try {
        f();
    } catch (const rt::Failure& e) {
        return e;
    }
    return rt::Failure("no failure", 0);
}
