/*
 * Starts the host program: it reads the command line, connects to the display, opens the
 * repository and runs the window until it closes. Usage errors and help are settled before Qt
 * needs a display. Later failures go to standard error and then also through dispatch, and the
 * exit status tells wrong usage (2) from other failures (1).
 */
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>

#include "host/host_window.h"
#include "platform/ui/window.h"

namespace {

constexpr int kFailure = 1;
constexpr int kWrongUsage = 2;

constexpr const char* kUsage = R"(Usage: rynuid-host [--repository FILE] [--sample]
Lists the DBDs of a repository, and opens their settings notebooks.

  --repository FILE  The repository. It is created when it does not exist.
                     Without this option: rynuid/repository.db in the user's data folder,
                     which is created with the sample.
  --sample           Fill a repository that is being created with the sample.
  -h, --help         Show this text.

RYNUID_TRACE=PATTERN traces the methods whose texts hold the pattern; * stands for any text.
)";

// Returns the status it was given, so that a caller can report and leave in one statement.
int fail(const std::string& reason, int status) {
  std::cerr << "rynuid-host: " << reason << '\n';
  return status;
}

/// Qt tells of a missing display in several lines and then aborts. One line says enough.
void whileConnectingToDisplay(QtMsgType type, const QMessageLogContext& /*context*/,
                              const QString& /*text*/) {
  // Lesser messages that arrive while this handler is installed are dropped.
  if (type != QtFatalMsg) return;
  // Leaves at once, without destructors or exit handlers, before Qt gets to its own abort.
  std::_Exit(fail("cannot open a display. Start it on a desktop, or set DISPLAY.", kFailure));
}

std::filesystem::path defaultRepository() {
  const std::filesystem::path folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
  std::error_code told;  // opening the repository says so when its folder is missing
  // Creates missing parent folders too. The overload with an error code does not throw for a file
  // system error.
  std::filesystem::create_directories(folder / "rynuid", told);
  return folder / "rynuid" / "repository.db";
}

}  // namespace

int main(int argc, char** argv) {
  // A file's name need not be UTF-8, and Latin-1 carries any bytes there and back.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments += QString::fromLatin1(argv[i]);
  const auto bytesOf = [](const QString& text) { return text.toLatin1().toStdString(); };

  QCommandLineParser options;
  options.addOptions({{"repository", "", "FILE"}, {"sample", ""}, {{"h", "help"}, ""}});
  // parse() only reports an error, whereas process() would end the program itself and need an
  // application object. So --help works without a display.
  if (!options.parse(arguments)) {
    return fail(bytesOf(options.errorText()) + " See --help.", kWrongUsage);
  }
  // Comes before the help test, so a stray argument together with --help is still wrong usage.
  if (!options.positionalArguments().isEmpty()) {
    const std::string argument = bytesOf(options.positionalArguments().first());
    return fail("Unexpected argument '" + argument + "'. See --help.", kWrongUsage);
  }
  if (options.isSet("help")) {
    std::cout << kUsage;
    return 0;
  }

  // The special handler is in place just while QApplication is constructed; the former one returns
  // straight after.
  const QtMessageHandler usual = qInstallMessageHandler(whileConnectingToDisplay);
  // Qt is told of the program name alone, so it does not take options of its own from the command
  // line. QApplication keeps a reference to this variable, which must therefore outlive it.
  int ownName = 1;
  const QApplication application(ownName, argv);
  qInstallMessageHandler(usual);
  QApplication::setApplicationName("RYNUID");

  try {
    using Contents = ryn::Repository::Contents;
    const bool isNamed = options.isSet("repository");
    const std::filesystem::path file =
        isNamed ? std::filesystem::path(bytesOf(options.value("repository"))) : defaultRepository();
    // The default repository asks for the sample in every case, a named one only with --sample.
    const bool withSample = !isNamed || options.isSet("sample");
    // The window is local to the try block, so it is gone before a handler runs and before
    // `application` is destroyed.
    HostWindow window(ryn::Repository::open(file, withSample ? Contents::sample : Contents::empty),
                      file.filename().string());
    window.show();
    return QApplication::exec();
  } catch (const std::exception& failure) {
    const int status = fail(failure.what(), kFailure);
    // Started from a desktop, it would end without a word that the user can see.
    const std::exception_ptr refusal = std::current_exception();
    // Rethrown inside dispatch, so that the failure is handled like one from a window's action.
    // The status was fixed before, so this does not alter it.
    ryn::dispatch(nullptr, [&] { std::rethrow_exception(refusal); });
    return status;
  }
}
