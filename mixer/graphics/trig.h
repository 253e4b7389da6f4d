// Sine and cosine for the meters' arcs: there is no maths library on the
// DOS side, and both platforms must compute the same pixels.
#pragma once

const double Pi = 3.14159265358979323846;

double Sine(double radians);
double Cosine(double radians);
