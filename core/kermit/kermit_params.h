#pragma once

struct KermitContext;
struct KermitStatus;

// Writes the parameters offered in the "S" packet; returns their count (13).
int rpar(const KermitContext* k, unsigned char* out);

// Adopts the module's parameters from the data field of its acknowledgement of "S".
void spar(KermitContext* k, const unsigned char* data, int count);

// Builds the attribute packet's data field in xdata; returns its length.
int sattr(KermitContext* k, KermitStatus* status);
