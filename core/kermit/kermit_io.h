#pragma once

struct KermitContext;

// Operations the Kermit engine calls to reach the port and the file system.
struct KermitIO {
    int (*readpkt)(KermitContext* k, unsigned char* buffer, int maximum);
    int (*tx_data)(KermitContext* k, const unsigned char* bytes, int count);
    int (*openfile)(KermitContext* k, const char* name, int mode);
    long (*fileinfo)(KermitContext* k, const char* name, char* dateBuffer, int bufferSize, int* type, int transferMode);
    int (*readfile)(KermitContext* k);
    int (*closefile)(KermitContext* k, int code, int mode);
};
