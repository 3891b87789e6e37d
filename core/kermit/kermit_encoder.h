#pragma once

#include <cstdint>

struct KermitContext;

// Largest data field that fits one packet to the module.
int KermitDataCapacity(const KermitContext* k);

// Fills xdata with the next data field from the file and adds the file bytes read to *taken;
// returns its length (0 at the end of the file), or -1 when reading the file failed.
int getpkt(KermitContext* k, int32_t* taken);

// Fills xdata with the encoded name, truncated to one data field; returns its length. The number of
// name bytes that fit is stored in *taken when given.
int KermitEncodeName(KermitContext* k, const char* name, int* taken = nullptr);
