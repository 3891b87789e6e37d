#pragma once

#include "kermit_io.h"

#include <cstdint>
#include <cstdio>

class CSerialIF;

// Sizes of the sender's buffers.
constexpr int kKermitMaxPacket = 2048;       // longest packet, marks included
constexpr int kKermitInputBufferSize = 4096; // file bytes read at a time
constexpr int kKermitPortBufferSize = 10240; // most port bytes read at a time
constexpr int kKermitRemainSize = 6;         // longest encoding of one run of bytes
constexpr int kKermitPacketWaitMs = 60000;   // longest wait for one packet before giving up

// Sender states.
enum : int16_t {
    S_IDLE = 1,
    S_INIT = 11,
    S_FILE = 12,
    S_ATTR = 13,
    S_DATA = 14,
    S_EOF = 15,
    S_EOT = 16,
};

// Actions of KermitStep.
enum : int {
    K_INIT = 0,
    K_SEND = 1,
    K_PROCESS = 2,
};

// Results of KermitStep.
enum : int {
    KERMIT_ERROR = -1,
    KERMIT_CONTINUE = 0,
    KERMIT_DONE = 3,
};

// Capability bits.
enum : int16_t {
    CAP_LONGPKT = 2,
    CAP_SLIDWIN = 4,
    CAP_ATTRIBUTES = 8,
};

// Everything one transfer needs; one per transfer, owned by the caller, so that transfers on
// different ports can run side by side.
struct KermitContext {
    // Settings and negotiated parameters.
    int16_t remote;
    int16_t xfermode;
    int16_t binary;
    int16_t state;
    int16_t what; // role: 2 before sending starts, 1 sender
    int16_t s_first;
    int16_t s_seq;    // sequence number of the last packet sent
    int16_t r_seq;    // sequence number of the acknowledgement awaited
    int16_t s_soh;    // start mark, both directions
    int16_t s_eom;    // end mark when sending
    int16_t r_eom;    // end mark when receiving (LF also ends a packet)
    int32_t r_timo;   // time-out announced to the module, seconds
    int32_t r_maxlen; // longest packet accepted
    int32_t s_maxlen; // longest packet the module accepts
    int16_t window;
    int16_t parity;
    int16_t retry; // retransmissions of one packet tolerated
    int16_t cancel;
    unsigned char s_ctlq;
    unsigned char r_ctlq;
    unsigned char ebq;    // 8th-bit prefix
    unsigned char ebqflg; // 8th-bit prefixing on
    unsigned char rptq;   // repeat prefix
    int16_t rptflg;       // repeat prefixing on
    int16_t bct;          // block check type in use
    int16_t capas;
    int32_t bctf; // module asked for check type 3 on every packet

    uint16_t crcta[16]; // block check 3, high four bits
    uint16_t crctb[16]; // block check 3, low four bits
    // The same CRC a byte at a time (slice 0, from the two tables above) and four bytes at a time
    // (slices 1 to 3: a byte's effect shifted through one to three more bytes).
    uint16_t crcSlice[4][256];

    // Encoding of every byte value with the prefixing agreed for the file being sent (up to three
    // characters each, stored in four), built when the file is opened for its first data field.
    unsigned char byteCode[256][4];
    unsigned char byteCodeLen[256];

    unsigned char s_remain[kKermitRemainSize + 1];
    int s_remainLen;

    unsigned char lastPacket[kKermitMaxPacket + 8];
    int lastPacketLen;
    // The data packet after the one awaiting its acknowledgement, built while the module works.
    unsigned char nextPacket[kKermitMaxPacket + 8];
    int nextPacketLen;
    int nextCount;     // its data characters; 0 the end of the file, -1 a read error
    int32_t nextTaken; // file bytes read into it, reported only once it is sent
    int16_t nextReady;
    unsigned char xdata[kKermitMaxPacket + 8];
    int xdataLen;
    unsigned char rdata[kKermitMaxPacket + 8]; // the packet being received
    int16_t dupes;                             // retransmissions of the packet last sent

    char** filelist;
    char* filename;

    // File input.
    FILE* zifile;
    unsigned char zinbuf[kKermitInputBufferSize];
    int zincnt;
    unsigned char* zinptr;
    int zinerror;  // a read of the file failed
    int lookahead; // byte read ahead by the run counter, -1 none, -2 end of file

    // Port input.
    CSerialIF* port;
    unsigned char portBuf[kKermitPortBufferSize];
    int portCount;    // unread bytes in portBuf
    int portPos;      // next unread byte
    int ctlcCount;    // consecutive 0x03 bytes
    int packetWaitMs; // bound on the wait for one packet

    KermitIO io;
};
