// Each result is the ratio of two medians, whose repetitions are interleaved in one run.
#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "bench/bare_window.h"
#include "bench/measure.h"
#include "notebooks/dbd_notebook.h"
#include "notebooks/segment_notebook.h"
#include "platform/framework/search_dialog.h"
#include "platform/repository/settings.h"

using namespace bench;

namespace {

using Repository = std::shared_ptr<ryn::Repository>;

// The repositories --------------------------------------------------------------------------------

/// Creates a repository and runs the statements, in which the table `n` counts from 1 to 100,000.
Repository makeRepository(const QString& file, const std::string& statements) {
  // Opened once beforehand because OPEN_READWRITE does not create a file, and the statements
  // insert into tables that they do not make.
  ryn::Repository::open(file.toStdString());
  SQLite::Database(file.toStdString(), SQLite::OPEN_READWRITE).exec(R"(
      CREATE TEMP TABLE n AS
      WITH RECURSIVE up(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM up WHERE i < 100000)
      SELECT i FROM up;)" + statements);
  return ryn::Repository::open(file.toStdString());
}

/// One HDAM DBD with so many segments, and so many fields in each.
std::string dbdOf(int segments, int fields) {
  // The segments form a binary tree, as the parent is i / 2 in whole numbers: segment 5 hangs
  // under SEG2, and segment 1 gets a null parent. The ids are taken to count from 1, as in a fresh
  // table. Field 3 starts at byte 16, and 255 fields of 8 bytes fill the 2040 exactly.
  return R"(
      INSERT INTO dbd (name, version, access_method, access_type) VALUES ('D', 'V1', 'HDAM', 4);
      INSERT INTO segment (dbd_id, position, name, parent_id, parent_name, max_bytes)
      SELECT 1, i, 'SEG' || i, nullif(i / 2, 0), iif(i = 1, '0', 'SEG' || (i / 2)), 2040
        FROM n WHERE i <= )" +
         std::to_string(segments) + R"(;
      INSERT INTO field (segment_id, name, bytes, byte_offset, type)
      SELECT segment.id, 'FIELD' || i, 8, 8 * (i - 1), 'C'
        FROM segment CROSS JOIN (SELECT i FROM n LIMIT )" +
         std::to_string(fields) + ")";
}

/// So many DBDs, named D0000001 and on.
std::string dbds(int count) {
  return R"(
      INSERT INTO dbd (name, version, access_method, access_type)
      SELECT printf('D%07d', i), 'V1', 'LOGICAL', 2 FROM n WHERE i <= )" +
         std::to_string(count);
}

DSCorvelObject firstDbd(const Repository& repository) {
  return DSCorvelObject::find(repository, ryn::dbdTypeName, 1).value();
}

// What is measured --------------------------------------------------------------------------------

/// The time that the step takes is that of the iteration.
template <class Step>
void timed(benchmark::State& state, Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  // Counts because add() registers with UseManualTime; what a loop does outside the step is left
  // out.
  state.SetIterationTime(taken.count());
}

/// Times `open` to the first paint of the window that it returns. Closing is not timed.
template <class Open>
void timeOpening(benchmark::State& state, Open open) {
  QWidget* window = nullptr;
  timed(state, [&] {
    window = &open();
    awaitFirstPaint(*window);
  });
  window->close();
  // Destroys the closed window now, so that the next iteration neither pays for it nor finds it.
  settle();
}

void openSegment(benchmark::State& state, const Repository& repository) {
  while (state.KeepRunning()) {
    RynuiDBDdata dbd(firstDbd(repository));
    // Loaded before the clock starts, so the time is that of the segment's notebook. openDbd has
    // no such call, so there any loading that the notebook does is timed.
    dbd.fillDBDdata();
    timeOpening(state, [&]() -> QWidget& {
      return RynuiwsWin::invoke(nullptr, dbd.segments.first())->widget();
    });
  }
}

void openBareWindow(benchmark::State& state, const Blueprint& blueprint) {
  while (state.KeepRunning()) {
    // Declared outside the lambda, so it holds the window until the clock has stopped and the
    // window is closed.
    std::unique_ptr<QWidget> window;
    timeOpening(state, [&]() -> QWidget& { return *(window = blueprint.open()); });
  }
}

void openDbd(benchmark::State& state, const Repository& repository) {
  while (state.KeepRunning()) {
    RynuiDBDdata dbd(firstDbd(repository));
    timeOpening(state, [&]() -> QWidget& { return RynuiwdWin::invoke(nullptr, &dbd)->widget(); });
  }
}

/// With the DBD's and the segment's notebooks open, so the refill of the field list counts too.
void storeField(benchmark::State& state, const Repository& repository) {
  RynuiDBDdata dbd(firstDbd(repository));
  RynuiwdWin::invoke(nullptr, &dbd);
  RynuiwsWin::invoke(nullptr, dbd.segments.first());
  settle();
  RynuiFIELDdata& field = *dbd.segments.first()->fields.first();
  while (state.KeepRunning()) {
    // Alternates between 8 and 4, so each store brings a new value. Ten iterations, an even
    // number, end on the length they began with.
    field.dataItem->length = field.dataItem->length == 8 ? 4 : 8;
    timed(state, [&] { field.updateData(); });
    settle();
  }
}

void search(benchmark::State& state, const Repository& repository, std::string_view mask) {
  const DSGUI settings(repository);
  RynuiDBDdata dbd(firstDbd(repository));
  RynuiwdWin& notebook = *RynuiwdWin::invoke(nullptr, &dbd);
  settle();

  popOrSearchData request;
  request.objectType = ryn::dbdTypeName;
  request.nameMask = mask;
  request.owner = notebook.notebook().pages().front();
  while (state.KeepRunning()) {
    timeOpening(state, [&]() -> QWidget& {
      // The dialog object is gone at the end of this statement; the window is found by its name
      // under the notebook.
      DSSearchRepositoryDialog(&request).openView();
      return *notebook.widget().findChild<QWidget*>("search");
    });
  }
}

Blueprint blueprintOfSegment(const Repository& repository) {
  RynuiDBDdata dbd(firstDbd(repository));
  dbd.fillDBDdata();
  RynuiwsWin& notebook = *RynuiwsWin::invoke(nullptr, dbd.segments.first());
  Blueprint blueprint = Blueprint::of(notebook.widget());
  notebook.close();
  settle();
  return blueprint;
}

/// The numbers that one of the two peak programs prints.
std::vector<double> run(const QString& program, const QString& argument) {
  // A program that prints nothing gives an empty vector, on which the at() calls of reportMemory
  // throw.
  QProcess process;
  process.start(QApplication::applicationDirPath() + '/' + program, {argument});
  process.waitForFinished(-1);
  std::vector<double> numbers;
  while (process.canReadLine()) numbers.push_back(process.readLine().toDouble());
  return numbers;
}

// The report --------------------------------------------------------------------------------------

/// The most that a ratio should be, and the limit far past it where the run fails.
struct Bound {
  double most;
  // The limit that decides; the other number is just quoted in the message. With timeBound(1.1) a
  // ratio of 1.8 passes and 2.3 fails.
  double failsPast;
};

/// A time varies with the machine's load, so a run fails only at twice its bound. Memory varies
/// little, and fails sooner.
Bound timeBound(double most) { return {most, 2 * most}; }
constexpr Bound kMemoryBound{1.3, 1.45};

/// Returns whether the ratio is short of its limit.
bool printRatio(const std::string& name, double measured, double against, Bound bound) {
  const double ratio = measured / against;
  std::cout << name << ' ' << std::fixed << std::setprecision(2) << ratio << std::endl;
  if (ratio <= bound.failsPast) return true;
  std::cerr << std::fixed << std::setprecision(2) << name << ' ' << ratio
            << " is far past its bound of " << bound.most << ".\n";
  return false;
}

// Collects the medians of each pair of benchmarks and turns them into a ratio. compare() has to be
// called before the run; the library then calls ReportRuns as results come in and Finalize at the
// end, after which keptBounds() has its answer.
class Ratios : public benchmark::ConsoleReporter {
 public:
  // The library's table goes to stderr, which leaves stdout to the ratios.
  Ratios() : ConsoleReporter(OO_None) { SetOutputStream(&std::cerr); }

  template <class Measured, class Against>
  void compare(const std::string& name, Bound bound, Measured measured, Against against) {
    // Keeps the order of registration, in which the ratios are printed; the maps sort by name.
    names_.push_back(name);
    bounds_.emplace(name, bound);
    add(name, measured);
    add(name + kAgainst, against);
  }

  /// Whether every ratio so far has been short of its limit.
  bool keptBounds() const { return kept_; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The library reports single repetitions and other aggregates too. Of 21 repetitions the
      // median is the 11th in order of time, so a few slow ones hardly move it.
      if (run.aggregate_name != "median") continue;
      // function_name is the name as registered, without the suffixes for iterations and
      // repetitions, so Finalize can look it up.
      medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      ConsoleReporter::ReportRuns({run});
    }
  }

  void Finalize() override {
    for (const std::string& name : names_) {
      // A filter on the command line may have left this benchmark out.
      if (!medians_.contains(name)) continue;
      // printRatio stands before kept_, so that a ratio is still printed after an earlier one has
      // failed; the other way round, && would skip the call.
      kept_ =
          printRatio(name, medians_[name], medians_[name + kAgainst], bounds_.at(name)) && kept_;
    }
  }

 private:
  static constexpr const char* kAgainst = "-yardstick";

  template <class Function>
  static void add(const std::string& name, Function function) {
    // Each repetition averages 10 iterations, and the median is taken over 21 such averages.
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->UseManualTime()
        ->Iterations(10)
        ->Repetitions(21)
        ->Unit(benchmark::kMillisecond);
  }

  std::vector<std::string> names_;
  std::map<std::string, Bound> bounds_;
  bool kept_ = true;
  std::map<std::string, double> medians_;
};

/// Returns whether memory is short of its limit.
bool reportMemory(const QString& repository, const Blueprint& blueprint, const QString& scratch) {
  // The peak belongs to a whole process, so each window is opened in a process of its own, and the
  // blueprint travels there by file.
  QFile file(scratch);
  file.open(QFile::WriteOnly);
  QDataStream out(&file);
  out << blueprint;
  // Flushes the blueprint to disk before peak-bare reads it.
  file.close();

  const double bare = run("peak-bare", scratch).at(0);
  const std::vector<double> host = run("peak-host", repository);
  std::cerr << "Peak memory: " << host.at(0) << " KiB against " << bare << " KiB.\n";
  std::cerr << "In use before and after 1,000 openings and closings: " << host.at(1) << " and "
            << host.at(2) << " KiB.\n";
  return printRatio("memory", host.at(0), bare, kMemoryBound);
}

}  // namespace

int main(int argc, char** argv) {
  std::string interleaved = "--benchmark_enable_random_interleaving";
  // Initialize takes the options it knows out of this copy, while QApplication gets the original
  // argv.
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(interleaved.data());
  int count = argc + 1;
  benchmark::Initialize(&count, arguments.data());
  silenceQt();
  const QApplication application(argc, argv);

  // Declared before the repositories, so it is destroyed after them and removes their files last.
  const QTemporaryDir folder;
  const Repository largest = makeRepository(folder.filePath("largest"), dbdOf(255, 255));
  // The same 255 segments as in largest, without its 255 * 255 = 65,025 fields: the open-dbd ratio
  // shows what those fields cost.
  const Repository noFields = makeRepository(folder.filePath("no-fields"), dbdOf(255, 0));
  const Repository oneField = makeRepository(folder.filePath("one-field"), dbdOf(1, 1));
  const Repository many = makeRepository(folder.filePath("many"), dbds(100'000));
  const Repository few = makeRepository(folder.filePath("few"), dbds(1000));
  const Blueprint bare = blueprintOfSegment(largest);

  using State = benchmark::State;
  Ratios ratios;
  ratios.compare(
      "open-segment", timeBound(1.1), [&](State& s) { openSegment(s, largest); },
      [&](State& s) { openBareWindow(s, bare); });
  ratios.compare(
      "open-dbd", timeBound(1.1), [&](State& s) { openDbd(s, largest); },
      [&](State& s) { openDbd(s, noFields); });
  ratios.compare(
      "store-field", timeBound(2.0), [&](State& s) { storeField(s, largest); },
      [&](State& s) { storeField(s, oneField); });
  // As an SQL LIKE pattern the mask fits D0000500 to D0000509, ten names that both repositories
  // hold, so what differs is the number of other DBDs.
  ratios.compare(
      "search", timeBound(1.1), [&](State& s) { search(s, many, "D000050%"); },
      [&](State& s) { search(s, few, "D000050%"); });
  // The first repository holds 100 times as many DBDs as the second, yet the bound stays at 1.1
  // and the limit at 2.2.
  ratios.compare(
      "search-all", timeBound(1.1), [&](State& s) { search(s, many, ryn::searchAllPattern); },
      [&](State& s) { search(s, few, ryn::searchAllPattern); });
  benchmark::RunSpecifiedBenchmarks(&ratios);

  // Held in a variable of its own, so memory is measured even when a time has gone past its limit.
  const bool keepsMemory =
      reportMemory(folder.filePath("largest"), bare, folder.filePath("blueprint"));
  return ratios.keptBounds() && keepsMemory ? 0 : 1;
}
