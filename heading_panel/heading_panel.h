// The heading and course panel's readouts and their formatters.
#pragma once

#include "gauge_frame.h"

extern StringElement course_readout;
extern StringElement heading_readout;

double __stdcall format_heading_readout(double value);
double __stdcall format_course_readout(double value);
