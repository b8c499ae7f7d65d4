// The mode, altitude and speed panel's readouts and their formatters.
#pragma once

#include "gauge_frame.h"

extern StringElement altitude_readout;  // left of the two joined to ALT
extern StringElement alt_right_readout; // right of the two joined to ALT
extern StringElement speed_readout;
extern StringElement mach_readout;

double __stdcall format_altitude_readout(double value);
double __stdcall format_alt_right_readout(double value);
double __stdcall format_speed_readout(double value);
double __stdcall format_mach_readout(double value);
