// libvorbisenc into memory: headers on their own pages, then the audio in blocks.
#include "OggEncoder.h"

#include <algorithm>
#include <cstdio>
#include <vorbis/vorbisenc.h>

namespace soundgen {

namespace {

constexpr int kStreamSerial = 0x46436C6C; // fixed, for byte-identical output
constexpr std::size_t kChunkSamples = 1024;

// Header and body are separate memory owned by the stream, so both are copied before libogg is
// called again.
void appendPage(std::vector<unsigned char>& bytes, const ogg_page& page) {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

// Drains the encoder's finished blocks into pages.
void drainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                 std::vector<unsigned char>& bytes) {
    ogg_packet packet;
    ogg_page page;
    // One write can complete several blocks or none, so this asks until no full block is left.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        // With bitrate management in between, packets are fetched from the manager, not taken
        // straight from the analysis.
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            // A page comes out only once enough packets have gathered. The remainder stays in the
            // stream for a later call or for the final flush.
            while (ogg_stream_pageout(&stream, &page) != 0) {
                appendPage(bytes, page);
            }
        }
    }
}

} // namespace

std::vector<unsigned char> OggEncoder::encode(const SampleBuffer& sound) const {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, SampleBuffer::kSampleRate, m_quality) != 0) {
        std::fprintf(stderr, "soundgen: vorbis_encode_init_vbr refused the settings\n");
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "fusecell_soundgen");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    std::vector<unsigned char> bytes;
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    // Yields the three headers, which must enter the stream in this order ahead of any audio
    // packet.
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The audio must start on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(bytes, page);
    }

    const std::vector<float>& samples = sound.samples();
    for (std::size_t offset = 0; offset < samples.size(); offset += kChunkSamples) {
        // The last chunk is whatever remains: 2500 samples go in as 1024, 1024 and 452. An empty
        // sound skips the loop and goes straight to the end mark.
        const std::size_t count = std::min(kChunkSamples, samples.size() - offset);
        // The buffer belongs to libvorbis; the samples are copied in first and the next call says
        // how many are valid.
        float** channels = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        std::copy(samples.begin() + static_cast<std::ptrdiff_t>(offset),
                  samples.begin() + static_cast<std::ptrdiff_t>(offset + count), channels[0]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drainBlocks(dsp, block, stream, bytes);
    }
    // Zero samples mark the end of the stream. The encoder then releases the blocks it was still
    // holding back, which the second drain collects.
    vorbis_analysis_wrote(&dsp, 0);
    drainBlocks(dsp, block, stream, bytes);
    // Forces out the last, partly filled page, which pageout would keep waiting for more data.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(bytes, page);
    }

    // Cleared in reverse order of set-up, as the block refers to the analysis state and that state
    // to the info. The returned bytes are copies and do not depend on any of them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

} // namespace soundgen
