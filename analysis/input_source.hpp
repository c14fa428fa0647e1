// Input errors found deep inside a slab's set-up (a load shape, a plate triangle, the shape
// classes) name the slab data file and the slab they come from.
#pragma once

#include <functional>

// Runs one set-up step of slab IS; an input error raised in it that does not yet name the slab
// data file gets the file (FNDATA of the slab tables) and the slab put in front of its text.
void naming_slab_data_file(int IS, const std::function<void()>& step);
