/*
 * Defines the one global vpass, starting with zero wheels and positions.
 */
#include "slabrun/vehicle_pass.hpp"

VehiclePass vpass{};
