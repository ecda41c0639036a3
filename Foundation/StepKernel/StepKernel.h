#pragma once
// Everything of the activity framework in one include.
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/ChoiceModel.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/PublicParameterList.h"
#include "StepKernel/Template.h"
