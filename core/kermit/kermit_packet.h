#pragma once

struct KermitContext;

// Builds a packet of the given type and sequence number around `count` data characters with a
// block check of type `check` into `out` (room for kKermitMaxPacket + 8); returns its length.
int KermitBuildPacket(const KermitContext* k, unsigned char* out, char type, int seq, const unsigned char* data,
                      int count, int check);

// Keeps the built packet of `length` characters (in lastPacket already, or copied there) as the
// last packet, with sequence number `seq` as the last sent, and writes it. Returns 0, or -1 when the
// write failed.
int KermitSendBuilt(KermitContext* k, const unsigned char* packet, int length, int seq);

// Builds a packet of the given type and sequence number around `count` data characters with a
// block check of type `check`, keeps it as the last packet and writes it. Returns 0, or -1 when
// the write failed.
int KermitSendPacket(KermitContext* k, char type, int seq, const unsigned char* data, int count, int check);

// spkt: as above with the negotiated block check type.
int spkt(KermitContext* k, char type, int seq, const unsigned char* data, int count);

// Writes the last packet again (nothing when none has been sent); 0, or -1 when the write failed.
int KermitResend(KermitContext* k);

// Sends an error packet carrying text.
int KermitSendError(KermitContext* k, const char* text);
