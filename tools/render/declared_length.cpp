// The length a WAV or AIFF header declares. libsndfile trims its frame count
// to what a cut-short file holds, so the promise is read from the header.
#include <cstdint>
#include <fstream>
#include <string>

#include "audio_file.h"

namespace {

struct Chunk {
    std::string id;
    uint32_t size;
    std::streamoff data; // where its contents start
};

class ChunkReader {
public:
    ChunkReader(const std::string& path, bool bigEndian)
        : in(path, std::ios::binary), bigEndian(bigEndian) {}

    bool read(std::streamoff at, unsigned char* bytes, std::streamsize count) {
        in.clear();
        in.seekg(at);
        return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes), count));
    }
    uint32_t number(const unsigned char* p, int bytes) const {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | p[bigEndian ? i : bytes - 1 - i];
        return value;
    }
    // The chunk with this id among the first few after the 12-byte file header.
    bool find(const std::string& id, Chunk& chunk) {
        std::streamoff at = 12;
        for (int i = 0; i < 64; ++i) {
            unsigned char head[8];
            if (!read(at, head, 8)) return false;
            chunk = {std::string(reinterpret_cast<char*>(head), 4), number(head + 4, 4), at + 8};
            if (chunk.id == id) return true;
            at = chunk.data + chunk.size + (chunk.size & 1);
        }
        return false;
    }

private:
    std::ifstream in;
    bool bigEndian;
};

// Bytes per frame, for the sample formats that have a fixed size.
int frameBytes(const SF_INFO& info) {
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return info.channels;
    case SF_FORMAT_PCM_16:
        return 2 * info.channels;
    case SF_FORMAT_PCM_24:
        return 3 * info.channels;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4 * info.channels;
    case SF_FORMAT_DOUBLE:
        return 8 * info.channels;
    default:
        return 0;
    }
}

sf_count_t waveFrames(const std::string& path, const SF_INFO& info) {
    ChunkReader file(path, false);
    unsigned char head[12];
    Chunk data;
    int bytes = frameBytes(info);
    if (!file.read(0, head, 12) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        !bytes || !file.find("data", data))
        return -1;
    // Writers that stream put 0 or all ones here: no promise.
    if (data.size == 0 || data.size == 0xFFFFFFFFu) return -1;
    return data.size / static_cast<uint32_t>(bytes);
}

sf_count_t aiffFrames(const std::string& path) {
    ChunkReader file(path, true);
    unsigned char comm[6];
    Chunk chunk;
    if (!file.find("COMM", chunk) || chunk.size < 6 || !file.read(chunk.data, comm, 6)) return -1;
    return file.number(comm + 2, 4);
}

} // namespace

sf_count_t declaredFrames(const std::string& path, const SF_INFO& info) {
    switch (info.format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return waveFrames(path, info);
    case SF_FORMAT_AIFF:
        return aiffFrames(path);
    default:
        return -1;
    }
}
