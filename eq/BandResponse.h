#pragma once
// A band's contribution to the drawn curve: one fixed-shape template laid
// over the 512 curve points with its middle on the centre point. This is a
// display approximation, not the amplifier's filter evaluated per frequency.

constexpr int kCurvePointCount = 512;
constexpr int kTemplateSize = 513;
constexpr int kTemplateMiddle = 256;

// Fills tmpl[0..512] with the template of the band (the dB values before the
// slope factor). Returns false when the band adds nothing (unknown code, a
// bypassed pass filter, or a record that cannot be drawn).
bool computeBandTemplate(int filterType, float freq, float gain, float q, float tmpl[kTemplateSize]);

// Slope factor of the pass codes drawn by scaling the 12 dB/oct template;
// 1 for every other code.
float bandSlopeFactor(int filterType);

// Fills out[0..511] with the band's contribution, the template's middle on
// point `centre`.
void computeBandResponse(int filterType, float freq, float gain, float q,
                         float out[kCurvePointCount], int centre);
