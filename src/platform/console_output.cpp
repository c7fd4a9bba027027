#include "platform/console_output.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "textbase/encoding.h"

namespace vx::platform {
namespace {

std::string upper_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A stream that converts GBK written to it into `charset` on `target`. It
// buffers as the target would (line by line on a terminal, in blocks into a
// pipe or file, not at all for standard error) and passes each flush on to
// the target, so io.flush() still reaches the reader; a lead byte at the end
// of a flush waits for its second byte.
struct ConvertingStream {
  FILE* target;
  std::string charset;
  std::string pending;
};

ssize_t write_converted(void* cookie, const char* data, size_t size) {
  auto* stream = static_cast<ConvertingStream*>(cookie);
  stream->pending.append(data, size);
  size_t whole = textbase::whole_gbk_characters(stream->pending);
  std::string text = textbase::gbk_to_charset(std::string_view(stream->pending).substr(0, whole), stream->charset);
  stream->pending.erase(0, whole);
  if (std::fwrite(text.data(), 1, text.size(), stream->target) != text.size()) return -1;
  std::fflush(stream->target);
  return static_cast<ssize_t>(size);
}

int close_converted(void* cookie) {
  auto* stream = static_cast<ConvertingStream*>(cookie);
  std::fwrite(stream->pending.data(), 1, stream->pending.size(), stream->target);
  std::fflush(stream->target);
  delete stream;
  return 0;
}

FILE* open_converting_stream(FILE* target, const std::string& charset, int buffering) {
  cookie_io_functions_t functions{};
  functions.write = write_converted;
  functions.close = close_converted;
  auto* stream = new ConvertingStream{target, charset, {}};
  FILE* file = fopencookie(stream, "w", functions);
  if (!file) {
    delete stream;
    return nullptr;
  }
  setvbuf(file, nullptr, buffering, buffering == _IONBF ? 0 : BUFSIZ);
  return file;
}

}  // namespace

std::string console_charset() {
  const char* setting = std::getenv("VX_OUTPUT_ENCODING");
  if (setting && upper_ascii(setting) == "GBK") return "";
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (!locale) return "";
  std::string charset = upper_ascii(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  for (const char* raw : {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "GBK", "CP936", "GB2312", "EUC-CN", "GB18030"})
    if (charset == raw) return "";
  return charset;
}

void write_report_to_console(std::string_view gbk_text) {
  const std::string charset = console_charset();
  const std::string text = charset.empty() ? std::string(gbk_text) : textbase::gbk_to_charset(gbk_text, charset);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

namespace {

// The process's converting streams and the streams they write to.
FILE* g_real_out = nullptr;
FILE* g_out = nullptr;
FILE* g_err = nullptr;

// At exit: writes what the converting streams still hold and frees them.
// Standard output is the real stream again first, so anything written
// later in the exit still arrives.
void close_converting_streams() {
  if (g_out) {
    stdout = g_real_out;
    std::fclose(g_out);
    g_out = nullptr;
  }
  if (g_err) {
    std::fclose(g_err);
    g_err = nullptr;
  }
}

}  // namespace

void convert_script_output(const std::string& charset, const std::function<void()>& open_libraries) {
  // glibc documents stdin, stdout and stderr as ordinary variables that a
  // program may set. The streams are made once per process and closed by
  // an exit handler registered after the engine's own, so they close first.
  FILE* const real_err = stderr;
  if (!g_out && !g_err) {
    g_real_out = stdout;
    g_out = open_converting_stream(stdout, charset, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF);
    g_err = open_converting_stream(stderr, charset, _IONBF);
    std::atexit(close_converting_streams);
  }
  if (g_out) stdout = g_out;
  if (g_err) stderr = g_err;
  open_libraries();
  stderr = real_err;
}

}  // namespace vx::platform
