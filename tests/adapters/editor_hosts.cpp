/*
 * Starts outside programs and measures the pictures that come back. RunProgram is the base: it
 * starts a child, waits for it and returns its exit code and error text, and SavePicture uses it
 * to run ffmpeg. Editors stages a folder of links once a process and returns the variable maps
 * that callers hand to RunProgram, so a child finds the build's plug-ins while this process's own
 * environment stays unchanged. Still takes the reference picture from the strobane command, and
 * Compare sets two pictures side by side.
 */
#include "editor_hosts.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "command_runner.h"

extern char** environ;

namespace adapter_test {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every entry of 'from' linked into 'to', then 'extra' links by name.
void LinkFolder(const fs::path& from, const fs::path& to, const std::map<std::string, fs::path>& extra) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const fs::path link = to / entry.path().filename();
    // symlink_status looks at the link itself, so one whose target is gone still counts as there;
    // following it would report nothing and create_symlink would then throw.
    if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(entry.path(), link);
  }
  for (const auto& [name, target] : extra) {
    const fs::path link = to / name;
    // Takes away the link the loop above may have made under this name, so the build's file wins
    // over an installed one. Only the link goes, not its target.
    fs::remove(link);
    fs::create_symlink(target, link);
  }
}

// In a sanitizer build the editors load a sanitized module into programs
// built without the sanitizer: its runtime must be loaded first. The
// editors' own leaks at exit are theirs; what the sanitizer finds in our
// code still fails the run.
std::map<std::string, std::string> SanitizerEnvironment() {
  std::map<std::string, std::string> env;
#ifdef STROBANE_SANITIZER_RUNTIME
  env["LD_PRELOAD"] = STROBANE_SANITIZER_RUNTIME;
  env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=0:exitcode=86";
  env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:exitcode=86";
  env["TSAN_OPTIONS"] = "exitcode=86:suppressions=" STROBANE_TSAN_SUPPRESSIONS;
#endif
  return env;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
  std::vector<std::string> envText;
  // An inherited variable that 'env' also names is left out, so the child sees one value for it:
  // "MLT_DATA=/a" has the name "MLT_DATA" and is dropped when 'env' holds that key.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    if (env.count(name) == 0) envText.push_back(entry);
  }
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers lead into the strings of envText, so that vector must not grow or change from
  // here until the child is started. The same holds for args below.
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  // The process id keeps test processes running in parallel apart. Calls within one process share
  // the file, so they must not overlap.
  const std::string errPath =
      (fs::temp_directory_path() / ("strobane-adapter-test-" + std::to_string(getpid()) + ".err")).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Errors go to a file, not a pipe: a child that writes a lot cannot block on a full pipe while
  // this process sits in waitpid.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // The call returns its error number instead of setting errno. On failure there is no child to
  // wait for, and exitCode keeps its -1.
  const int error = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProgramResult result;
  if (error != 0) {
    result.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(error);
    return result;
  }
  int status = 0;
  // A signal to this process can interrupt the wait, which is then taken up again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.err = ReadAll(errPath);
  fs::remove(errPath);
  return result;
}

namespace {

// The folders of one test process (tests run as processes of their own, in
// parallel), removed when it ends.
struct StagedEditors {
  fs::path root;
  EditorEnvironment environment;
  ~StagedEditors() {
    std::error_code ignored;
    // The error_code form does not throw for a file system error, which a destructor must not do.
    // Links are removed without touching what they point to.
    fs::remove_all(root, ignored);
  }
};

}  // namespace

const EditorEnvironment& Editors() {
  static const StagedEditors staged = [] {
    StagedEditors s;
    s.root = fs::path(std::getenv("STROBANE_TEST_OUTPUT")) / ("editor-environment-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would make create_symlink fail on names
    // that exist.
    fs::remove_all(s.root);
    const fs::path bin = STROBANE_BIN_DIR;
    LinkFolder(STROBANE_MLT_MODULE_DIR, s.root / "mlt-modules", {{"libmltstrobane.so", bin / "libmltstrobane.so"}});
    LinkFolder(STROBANE_MLT_DATA_DIR, s.root / "mlt-data",
               {{"strobane", fs::path(STROBANE_BUILD_MLT_DATA) / "strobane"}});
    fs::create_directories(s.root / "frei0r");
    fs::create_symlink(bin / "strobane.so", s.root / "frei0r" / "strobane.so");
    s.environment.mlt = {{"MLT_REPOSITORY", (s.root / "mlt-modules").string()},
                         {"MLT_DATA", (s.root / "mlt-data").string()}};
    s.environment.frei0r = {{"FREI0R_PATH", (s.root / "frei0r").string()},
                            {"MLT_FREI0R_PLUGIN_PATH", (s.root / "frei0r").string()},
                            {"GST_REGISTRY", (s.root / "gst-registry.bin").string()}};
    // GStreamer loads only the plug-ins the pipelines use, not every one
    // installed: another plug-in's start-up is not what these tests run.
    if (const fs::path plugins = STROBANE_GST_PLUGIN_DIR; !plugins.empty()) {
      fs::create_directories(s.root / "gst-plugins");
      for (const char* name : {"libgstcoreelements.so", "libgstfrei0r.so", "libgstvideoconvertscale.so",
                               "libgstvideoconvert.so", "libgstpng.so", "libgstmultifile.so"}) {
        // Installations differ in which of these files they have, such as conversion and scaling
        // in one plug-in or apart, so a missing one is skipped.
        if (fs::exists(plugins / name)) fs::create_symlink(plugins / name, s.root / "gst-plugins" / name);
      }
      s.environment.frei0r["GST_PLUGIN_SYSTEM_PATH_1_0"] = (s.root / "gst-plugins").string();
      s.environment.frei0r["GST_PLUGIN_PATH_1_0"] = "";
    }
    for (const auto& [name, value] : SanitizerEnvironment()) {
      s.environment.mlt[name] = value;
      s.environment.frei0r[name] = value;
    }
    return s;
  }();
  return staged.environment;
}

std::string WriteProfile(const std::string& path, int width, int height, int rateNum, int rateDen, int aspectNum,
                         int aspectDen) {
  std::ofstream out(path);
  // The display aspect is the frame size times the sample aspect, left unreduced: 720x576 at 16:15
  // gives 11520:8640, which is 4:3. Heights up to 576 get the standard definition colour matrix,
  // 601, and larger ones 709.
  out << "description=" << width << "x" << height << " " << rateNum << "/" << rateDen << "\n"
      << "frame_rate_num=" << rateNum << "\nframe_rate_den=" << rateDen << "\nwidth=" << width << "\nheight=" << height
      << "\nprogressive=1\nsample_aspect_num=" << aspectNum << "\nsample_aspect_den=" << aspectDen
      << "\ndisplay_aspect_num=" << width * aspectNum << "\ndisplay_aspect_den=" << height * aspectDen
      << "\ncolorspace=" << (height <= 576 ? 601 : 709) << "\n";
  return path;
}

host_test::Picture Still(const std::string& folder, int64_t frame, const std::vector<std::string>& options) {
  // The name depends on the frame alone, so a second still of that frame in this folder replaces
  // the first; the picture returned is already in memory.
  const std::string file = folder + "/still-" + std::to_string(frame) + ".png";
  std::vector<std::string> args = {"still", file, "--frame", std::to_string(frame), "--quiet", "--overwrite"};
  args.insert(args.end(), options.begin(), options.end());
  const host_test::CommandResult result = host_test::RunStrobane(args);
  if (result.exitCode != 0) throw std::runtime_error("strobane still failed: " + result.err);
  host_test::Media media = host_test::ReadMedia(file, {0});
  if (media.pictures.empty()) throw std::runtime_error("no picture in " + file);
  return media.pictures[0];
}

Difference Compare(const host_test::Picture& a, const host_test::Picture& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    // One more than 8-bit channels can differ by, so a size mismatch fails a limit on maxChannel.
    // The other two fields stay 0 here and say nothing about it.
    d.maxChannel = 256;
    return d;
  }
  int64_t sum = 0, above = 0;
  const size_t pixels = static_cast<size_t>(a.width) * a.height;
  for (size_t i = 0; i < pixels; ++i) {
    // The worst channel decides for the whole pixel: differences of 2, 0 and 6 add 8 to the sum
    // but count the pixel once in 'above'.
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int diff = std::abs(int{a.rgb[3 * i + c]} - int{b.rgb[3 * i + c]});
      sum += diff;
      worst = std::max(worst, diff);
    }
    d.maxChannel = std::max(d.maxChannel, worst);
    if (worst > 4) ++above;
  }
  d.meanChannel = static_cast<double>(sum) / (3.0 * static_cast<double>(pixels));
  d.shareAbove4 = static_cast<double>(above) / static_cast<double>(pixels);
  return d;
}

void SavePicture(const host_test::Picture& picture, const std::string& path) {
  // A binary PPM, turned into PNG by FFmpeg.
  const std::string ppm = path + ".ppm";
  {
    // The block closes the stream, so the whole file is on disk before ffmpeg opens it.
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
  }
  RunProgram({"ffmpeg", "-v", "error", "-y", "-i", ppm, path});
  fs::remove(ppm);
}

}  // namespace adapter_test
