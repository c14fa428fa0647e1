// The one instance of the joint data.
#include "joints/joint_data.hpp"

JointData joints{};
