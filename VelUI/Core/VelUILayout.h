#pragma once
// The pane base reaches its layout through the layout interface of the layout managers; one
// class, declared once, so that panes and layouts agree on its table of virtual operations.
#include "VelUI/Models/VelUILayout.h"
