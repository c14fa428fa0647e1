// The one instance of the joint data.
#include "model/joint_data.hpp"

JointData joints{};
