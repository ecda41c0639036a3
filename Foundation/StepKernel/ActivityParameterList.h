#pragma once
// The owning list of declared parameters of an activity or of a composed property object.
#include <boost/ptr_container/ptr_vector.hpp>

namespace StepKernel {
class ActivityParameter;
using ActivityParameterList = boost::ptr_vector<ActivityParameter>;
} // namespace StepKernel

// Activities and settings blocks name the record type without the namespace.
using StepKernel::ActivityParameter;
