/*
 * Lets code call FFmpeg through a struct of function pointers instead of linked symbols. One macro
 * list names the functions, and each name becomes a field of LibavFunctions, so a call reads
 * libav().av_malloc(n) rather than av_malloc(n). Callers first ask libavReady(), which reports a
 * failed load as text, and then use libav(), which hands out the table and throws on failure.
 * Types, constants and macros such as AVERROR come straight from the headers and need no entry. A
 * function that is not in the list has no field, so using it through the table stops the compiler.
 */
#pragma once

// FFmpeg's functions as the audio file layers call them (here, platform/speech and
// platform/diarisation): through the table of the module "audio-files", opened at the first
// use, so that a start loads none of FFmpeg's libraries and their codecs' (60-odd). The headers
// are FFmpeg's own, for its types and macros; the program links none of its libraries.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libavutil/tx.h>
#include <libswresample/swresample.h>
}

#include <string>

// Every function called, once: the table's fields and the module's entries.
#define ORV_LIBAV_FUNCTIONS(X)                                                                     \
  X(av_audio_fifo_alloc)                                                                           \
  X(av_audio_fifo_free)                                                                            \
  X(av_audio_fifo_read)                                                                            \
  X(av_audio_fifo_size)                                                                            \
  X(av_audio_fifo_write)                                                                           \
  X(av_channel_layout_copy)                                                                        \
  X(av_channel_layout_default)                                                                     \
  X(av_dict_free)                                                                                  \
  X(av_dict_set)                                                                                   \
  X(av_find_best_stream)                                                                           \
  X(av_frame_alloc)                                                                                \
  X(av_frame_free)                                                                                 \
  X(av_frame_get_buffer)                                                                           \
  X(av_frame_make_writable)                                                                        \
  X(av_frame_unref)                                                                                \
  X(av_free)                                                                                       \
  X(av_freep)                                                                                      \
  X(av_get_bytes_per_sample)                                                                       \
  X(av_interleaved_write_frame)                                                                    \
  X(av_log_set_level)                                                                              \
  X(av_malloc)                                                                                     \
  X(av_packet_alloc)                                                                               \
  X(av_packet_free)                                                                                \
  X(av_packet_rescale_ts)                                                                          \
  X(av_packet_unref)                                                                               \
  X(av_read_frame)                                                                                 \
  X(av_rescale_q)                                                                                  \
  X(av_strdup)                                                                                     \
  X(av_strerror)                                                                                   \
  X(av_tx_init)                                                                                    \
  X(av_tx_uninit)                                                                                  \
  X(av_write_trailer)                                                                              \
  X(avcodec_alloc_context3)                                                                        \
  X(avcodec_find_encoder)                                                                          \
  X(avcodec_free_context)                                                                          \
  X(avcodec_open2)                                                                                 \
  X(avcodec_parameters_from_context)                                                               \
  X(avcodec_parameters_to_context)                                                                 \
  X(avcodec_receive_frame)                                                                         \
  X(avcodec_receive_packet)                                                                        \
  X(avcodec_send_frame)                                                                            \
  X(avcodec_send_packet)                                                                           \
  X(avformat_alloc_context)                                                                        \
  X(avformat_alloc_output_context2)                                                                \
  X(avformat_close_input)                                                                          \
  X(avformat_find_stream_info)                                                                     \
  X(avformat_free_context)                                                                         \
  X(avformat_new_stream)                                                                           \
  X(avformat_open_input)                                                                           \
  X(avformat_write_header)                                                                         \
  X(avio_alloc_context)                                                                            \
  X(avio_context_free)                                                                             \
  X(avio_flush)                                                                                    \
  X(swr_alloc_set_opts2)                                                                           \
  X(swr_convert)                                                                                   \
  X(swr_free)                                                                                      \
  X(swr_get_out_samples)                                                                           \
  X(swr_init)

namespace orv {

// The fields follow the order of the list, and in memory a field is known only by its position:
// with 8-byte pointers av_audio_fifo_alloc is at offset 0, av_audio_fifo_free at 8 and
// av_audio_fifo_read at 16. A name inserted at the top moves every later field by one pointer, so
// whatever fills the table and whatever calls through it must be built from the same list. They
// must also agree on FFmpeg's headers, because callers read and write members of its structs
// directly, such as the codec context's frame_size. The pointers have no defaults; a table made
// without values would hold garbage.
struct LibavFunctions {
// Takes each pointer's type from FFmpeg's own declaration, so X(av_malloc) gives a field av_malloc
// of type void *(*)(size_t) and no signature is written out by hand. A name the headers do not
// declare fails to compile here. decltype does not evaluate its operand, so naming the function
// creates no reference for the linker to resolve. The leading :: is needed because the field has
// the same name as the function and would otherwise clash with it inside the struct.
#define ORV_LIBAV_FIELD(name) decltype(&::name) name;
  ORV_LIBAV_FUNCTIONS(ORV_LIBAV_FIELD)
#undef ORV_LIBAV_FIELD
};

// Both libavReady() and libav() pass this name together with the entry below, so the check and the
// later use concern the same table. If one of them used another pair, a successful check would say
// nothing about whether libav() throws.
inline constexpr const char* libavModuleName = "audio-files";
// Handed over as text, so the compiler cannot notice a misspelling or a rename on one side only;
// that would show at run time, when the table is asked for. The entry has to lead to a
// LibavFunctions, the type that libav() names when it fetches the table.
inline constexpr const char* libavModuleEntry = "orvLibavModule";

// The table, the module opened at the first call; throws FeatureModuleError when it cannot be
// (and is tried again at the next call).
const LibavFunctions& libav();
// Opens the module at the entry points of the file layers: false, with the error's text for
// the user in `error` (when given), when it cannot be.
bool libavReady(std::string* error = nullptr);

} // namespace orv
