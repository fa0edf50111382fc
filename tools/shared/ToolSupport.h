#ifndef DOZUVOZE_TOOL_TOOLSUPPORT_H
#define DOZUVOZE_TOOL_TOOLSUPPORT_H

// What every command of the tool shares, one header per concern.

#include "ToolCommandLine.h"
#include "ToolInput.h"
#include "ToolOptionValues.h"
#include "ToolOutputTarget.h"
#include "ToolReporting.h"
#include "ToolSearchRule.h"

#endif
