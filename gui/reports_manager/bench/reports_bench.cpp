// Figures of the event reports, each beside what it is compared with, measured in the same run:
//
//   storage   10^6 stored events: the first page (the 100 newest of one source in this month), the
//             oldest event, and a page after 500 pages of paging, each through the whole path
//             (ReportsActions::Query over the socket into the stand-in service's storage) and,
//             interleaved with it, read straight from SQLite by the same indexed statement plus a
//             raw AF_UNIX round trip of the same bytes. Goal: at most 1.5x.
//   model     1000 batches of 100 applied: the time per batch of the first and the last 100
//             batches (goal: within 1.2x), rowCount, the row lookup and data() on random rows at
//             10^3, 10^4 and 10^5 rows, and the memory per row.
//   search    10^5 events with a text that 1 % of them hold: the time per batch of 100.
//   live      a burst of 10^4 events a second into an open report through the service: lost and
//             doubled events, and the GUI thread's longest block (a 2 ms timer's lateness).
//
// Run a build without sanitizers (their checks swamp the figures):
//   <build>/gui/reports_bench [--events N] [--only storage|model|search|live]
#include <malloc.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTranslator>

#include "gui/common/product_connection.h"
#include "gui/nulo_gui_app.h"
#include "gui/reports_manager/background_event_loader.h"
#include "gui/reports_manager/events_list_model.h"
#include "gui/reports_manager/reports_actions.h"
#include "platform/include/oxa/remoting.h"
#include "platform/include/service/event_storer.h"
#include "platform/remoting/backup_codec.h"
#include "platform/remoting/connection_factory.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/event_storer_codec.h"
#include "platform/service/event_fixture.h"
#include "platform/service/event_store.h"
#include "platform/service/standin_service.h"
#include "vul_common/startup_data.h"

namespace {

using Clock = std::chrono::steady_clock;
using Field = vul::types::AdditionalName;
using vul::gui::EventsListModel;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes the VmRSS line of the process's status, which the kernel gives in kB, and divides by 1024.
// The result is -1 when no such line is found.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return -1;
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 300 samples give index 150, the 151st smallest.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Takes the value at index p * size of the sorted copy: 300 samples and 0.9 give index 270. The
// cap at the last index is for a p of 1, which would point one past the end.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// ---------------------------------------------------------------- the application's services

class BenchAllocator final : public oxa::remoting::CountedObject<oxa::IAllocator> {
 public:
  // malloc(0) may return null, which a caller would take for exhausted memory, so a size of 0 asks
  // for one byte.
  void* Allocate(std::size_t size) override { return std::malloc(size ? size : 1); }
  // With a size of 0, realloc may free the block and return null, which looks like a failure that
  // left the old block alive. One byte avoids that.
  void* Reallocate(void* block, std::size_t size) override { return std::realloc(block, size ? size : 1); }
  void Free(void* block) override { std::free(block); }
};

// Errors go to stderr; nothing else is wanted.
class ErrorTracer final : public oxa::remoting::CountedObject<oxa::ITracer> {
 public:
  // The level is checked only while *buffer is null, that is when a message begins. A call that
  // enlarges a message already begun passes at any level, so an accepted message is not cut off
  // halfway.
  result_t PrepareMsg(std::uint32_t level, char** buffer, std::size_t size) override {
    if (!*buffer && level > oxa::traceLevelError) return oxa::errNotFound;
    // The result goes into a variable of its own: when realloc fails, the old block is still valid
    // and *buffer must go on pointing to it.
    char* grown = static_cast<char*>(std::realloc(*buffer, size));
    if (!grown) return oxa::errOutOfMemory;
    *buffer = grown;
    return oxa::sOk;
  }
  // Ends the life of the buffer that PrepareMsg allocated. The length bounds the printing, so the
  // text needs no terminating zero.
  result_t TraceMsg(char* buffer, std::size_t length) override {
    std::fprintf(stderr, "trace: %.*s\n", static_cast<int>(length), buffer);
    std::free(buffer);
    return oxa::sOk;
  }
};

// Looks interfaces up in a map from identifier to object. A second Add under the same identifier
// replaces the first object.
class BenchLocator final : public oxa::remoting::CountedObject<oxa::IServiceLocator> {
 public:
  void Add(oxa::iid_t iid, oxa::IObject* object) { m_objects[iid] = oxa::objptr_t<oxa::IObject>(object); }
  result_t GetInterface(oxa::iid_t iid, std::uint32_t, void** out) override {
    *out = nullptr;
    const auto found = m_objects.find(iid);
    // The out pointer has been cleared by now, so an unknown identifier leaves null with the error
    // code.
    if (found == m_objects.end()) return oxa::errNotFound;
    return found->second->QueryInterface(iid, out);
  }

 private:
  std::map<oxa::iid_t, oxa::objptr_t<oxa::IObject>> m_objects;
};

// The application object with the services the host library would give it.
class BenchApp final : public vul::gui::NuloGuiApp {
 public:
  BenchApp(const vul::loader::StartupData& startupData, int* argc, char** argv)
      : vul::gui::NuloGuiApp(startupData, argc, argv) {
    // Each object made here starts with a reference held by this constructor. It is released once
    // the locator or a member pointer has the object, which relies on both taking a reference of
    // their own; releasing earlier would destroy the object.
    auto* locator = new BenchLocator;
    auto* allocator = new BenchAllocator;
    auto* tracer = new ErrorTracer;
    locator->Add(oxa::iidAllocator, allocator);
    locator->Add(oxa::iidTracer, tracer);
    oxa::remoting::IConnectionFactory* factory = oxa::remoting::CreateConnectionFactory();
    locator->Add(oxa::remoting::iidConnectionFactory, factory);
    allocator->Release();
    factory->Release();
    m_tracer.reset(tracer);
    tracer->Release();
    m_sl.reset(locator);
    locator->Release();
  }
  // Deletes the connection in the destructor's body, while the base class's service locator and
  // tracer still exist.
  ~BenchApp() override { Connect(nullptr); }

  result_t Run(app_core::loader::IApplicationInfrastructureLoader*,
               app_core::loader::IApplicationStateReporter*) override {
    // The benchmark has no main loop to run: the parts that need Qt's events process them
    // themselves.
    return oxa::errNotImplemented;
  }

  // Takes over the connection (deleting a previous one).
  void Connect(vul::gui::ProductConnection* connection) {
    delete m_productConnection;
    m_productConnection = connection;
  }
};

// The cast holds because main installs a BenchApp as the instance before it runs a part; a call
// before that has no object to refer to.
BenchApp& App() { return static_cast<BenchApp&>(*vul::gui::NuloGuiApp::GetInstance()); }

// ---------------------------------------------------------------- events and queries

vul::Event MakeEvent(std::int64_t id, bool needle = false) {
  vul::Event event;
  event.id = id;
  event.type = vul::types::EventName::ThreatDetected;
  event.dangerLevel = vul::types::DangerLevel::High;
  // Dates rise with the identifiers, one second each, so both give the same order: event 5 is
  // dated 1700000005.
  event.date = 1700000000 + id;
  // The digits are plain ASCII, so widening them char by char into the UTF-16 path below gives the
  // same number.
  const std::string number = std::to_string(id);
  const std::u16string path = u"/home/alice/downloads/" + std::u16string(needle ? u"needle-" : u"file-") +
                              std::u16string(number.begin(), number.end()) + u".bin";
  // The same task as the filter in Page, so these events belong to the report that the queries ask
  // for.
  event.additionalData.push_back({Field::TaskId, oxa::types::variant_t(std::uint64_t{13})});
  event.additionalData.push_back({Field::TaskType, oxa::types::variant_t(u"AntiVarlok")});
  event.additionalData.push_back({Field::FileName, oxa::types::variant_t(oxa::types::string16_t(path.c_str()))});
  event.additionalData.push_back({Field::DetectName, oxa::types::variant_t(u"EICAR-Test-File")});
  event.additionalData.push_back({Field::DetectSource, oxa::types::variant_t(std::uint32_t{0})});
  return event;
}

// The first day of this month, local midnight, and of the next, as seconds since 1970.
std::pair<std::int64_t, std::int64_t> ThisMonth() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_mday = 1;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // With -1, mktime works out whether daylight saving holds on the first of the month. Today's
  // value could move the result an hour away from midnight.
  tm.tm_isdst = -1;
  const std::int64_t start = std::mktime(&tm);
  // mktime accepts a month past the end of the year: in December tm_mon goes from 11 to 12, which
  // it reads as January of the next year. The daylight saving field is reset again because the
  // first mktime call filled it in.
  tm.tm_mon += 1;
  tm.tm_isdst = -1;
  return {start, std::mktime(&tm)};
}

// A page of the report of task 13 as the event list asks for it.
vul::gui::ReportsActions Page(std::int64_t lastId, bool dated, std::pair<std::int64_t, std::int64_t> range) {
  vul::gui::ReportsActions query;
  // A lastId of 0 stands for the first page. A later page asks for identifiers below the last one
  // received, say below 901, while the offset stays 0, so no rows already read have to be skipped.
  if (lastId > 0) query.AddEventIDFilter(lastId, u"<");
  if (dated) query.AddDateRangeFilter(range.first, range.second);
  query.AddTaskIDFilter(13);
  query.SetLimitOffset(100, 0);
  return query;
}

vul::gui::ReportsActions Oldest() {
  vul::gui::ReportsActions query;
  // One row in ascending order of identifier is the one with the smallest. There is no task
  // filter, so events of every source count.
  query.SetLimitOffset(1, 0);
  query.orderBy = oxa::types::string16_t(u"EventID ASC");
  return query;
}

// ---------------------------------------------------------------- the baseline: SQLite and a raw socket

class RawBaseline {
 public:
  explicit RawBaseline(const std::string& path) {
    // A second, read-only connection to the service's file. It can do without SQLite's mutexes
    // because the statements run on the thread that calls Run, while the peer thread touches
    // nothing but the sockets and the reply.
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, m_sockets);
    // Started in the body and not in the initialiser list: m_reply is declared after m_peer, and
    // it must be initialised before Serve can run.
    m_peer = std::thread([this] { Serve(); });
  }
  // A size of 0 is the stop mark that makes Serve return. The thread is joined before the sockets
  // close, so it cannot read from a descriptor that is gone.
  ~RawBaseline() {
    const std::uint32_t stop = 0;
    Send(m_sockets[0], &stop, sizeof stop);
    m_peer.join();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
    // Statements go before the connection: sqlite3_close refuses to close a connection that still
    // has unfinalised ones.
    for (auto& entry : m_statements) sqlite3_finalize(entry.second);
    sqlite3_close(m_db);
  }

  // Reads the statement's rows column by column (as the storage reads them) and sends the request
  // and the reply bytes once each way through the socket pair. The number of rows.
  std::size_t Run(const std::string& sql, const std::vector<mivo::standin::SqlValue>& values,
                  const std::vector<std::uint8_t>& request, const std::vector<std::uint8_t>& reply) {
    // The map makes a null entry for a text it has not seen, and the reference lets the prepare
    // call fill it in. Later rounds find the statement ready, so the cost of preparing falls on
    // the first round alone.
    sqlite3_stmt*& statement = m_statements[sql];
    if (!statement) sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    // SQLite numbers its parameters from 1, hence the + 1. Texts are bound without a copy, so
    // values must stay alive until the rows have been read; each run binds afresh before it steps.
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i].isText)
        sqlite3_bind_text(statement, static_cast<int>(i) + 1, values[i].text.data(),
                          static_cast<int>(values[i].text.size()), SQLITE_STATIC);
      else
        sqlite3_bind_int64(statement, static_cast<int>(i) + 1, values[i].number);
    }
    std::size_t rows = 0;
    m_rowBytes.clear();
    while (sqlite3_step(statement) == SQLITE_ROW) {
      ++rows;
      // This depends on the column order of the statement that the store composes: columns 6 and 8
      // are read as bytes, the other seven as integers. A change of that list has to be followed
      // here.
      for (int column = 0; column < 9; ++column) {
        if (column == 6 || column == 8) {
          // The pointer is valid only until the next step, so the bytes are copied at once. An
          // empty value gives null and a length of 0, which inserts nothing.
          const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
          m_rowBytes.insert(m_rowBytes.end(), blob, blob + sqlite3_column_bytes(statement, column));
        } else {
          const std::int64_t number = sqlite3_column_int64(statement, column);
          const auto* p = reinterpret_cast<const std::uint8_t*>(&number);
          m_rowBytes.insert(m_rowBytes.end(), p, p + sizeof number);
        }
      }
    }
    // A statement has to be reset before it can be bound again, and one left open could keep its
    // read lock on the file.
    sqlite3_reset(statement);
    // Set before the request is sent, because Serve reads the pointer as soon as the request has
    // arrived.
    m_reply = &reply;
    // Each message is a 4-byte size in the machine's own byte order, then the bytes. A request
    // must not be empty, as a size of 0 would end the peer thread.
    const std::uint32_t size = static_cast<std::uint32_t>(request.size());
    Send(m_sockets[0], &size, sizeof size);
    Send(m_sockets[0], request.data(), request.size());
    std::uint32_t replySize = 0;
    Receive(m_sockets[0], &replySize, sizeof replySize);
    m_received.resize(replySize);
    Receive(m_sockets[0], m_received.data(), replySize);
    return rows;
  }

 private:
  // A stream socket may take just part of the data, so this goes on from where the last call
  // stopped. MSG_NOSIGNAL turns a closed peer into an error return; without it a SIGPIPE would end
  // the process.
  static void Send(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
      const ssize_t sent = ::send(fd, p, size, MSG_NOSIGNAL);
      if (sent <= 0) return;
      p += sent;
      size -= static_cast<std::size_t>(sent);
    }
  }
  // Collects the bytes until size of them have arrived, since one recv may return fewer. False
  // means that the other end closed or failed first, and data may then be partly filled.
  static bool Receive(int fd, void* data, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
      const ssize_t got = ::recv(fd, p, size, 0);
      if (got <= 0) return false;
      p += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }
  // The peer thread's loop. It reads a whole request without looking into it and sends back the
  // bytes m_reply points to, so what is timed is the transport alone. It ends on the stop mark or
  // when the socket fails.
  void Serve() {
    std::vector<std::uint8_t> request;
    for (;;) {
      std::uint32_t size = 0;
      if (!Receive(m_sockets[1], &size, sizeof size) || size == 0) return;
      request.resize(size);
      Receive(m_sockets[1], request.data(), size);
      const std::uint32_t replySize = static_cast<std::uint32_t>(m_reply->size());
      Send(m_sockets[1], &replySize, sizeof replySize);
      Send(m_sockets[1], m_reply->data(), m_reply->size());
    }
  }

  sqlite3* m_db = nullptr;
  std::map<std::string, sqlite3_stmt*> m_statements;
  int m_sockets[2] = {-1, -1};
  std::thread m_peer;
  // Borrowed from the caller of Run for one exchange, not owned.
  const std::vector<std::uint8_t>* m_reply = nullptr;
  // Kept between runs, like the buffer below: clear and resize leave the capacity in place, so
  // later rounds of a similar size are not charged for allocation.
  std::vector<std::uint8_t> m_rowBytes;
  std::vector<std::uint8_t> m_received;
};

// ---------------------------------------------------------------- storage

bool ConnectTo(const std::string& socket, vul::loader::StartupData& startupData) {
  startupData.controlSocketPath = socket.c_str();
  auto* connection = new vul::gui::ProductConnection(App().GetServiceLocator(), startupData);
  // The application object owns the connection from here on and deletes it on the next Connect.
  App().Connect(connection);
  // Called by hand: no event loop runs here that could fire a timer before the next line reads the
  // state.
  connection->onTimer();
  return connection->isConnectedToProduct();
}

// The stand-in service in this process, its events in a file of a temporary folder, and the
// application's connection to it; all gone with the object.
class Service {
 public:
  // A step that fails ends the construction with its reason in m_error. The object exists all the
  // same, so callers must ask Ready before they use it.
  explicit Service(const char* name) {
    std::string pattern = std::string("/tmp/mivo-") + name + "-XXXXXX";
    // mkdtemp replaces the six X characters inside the string's own buffer, so the folder's name
    // is known only after the call. m_folder stays empty on failure, which keeps the destructor
    // from removing anything.
    if (!::mkdtemp(pattern.data())) {
      m_error = "no temporary folder";
      return;
    }
    m_folder = pattern;
    m_options.socketPath = m_folder + "/service.sock";
    m_options.eventsFile = m_folder + "/events.sqlite";
    m_options.controlChannel = false;
    m_service = std::make_unique<mivo::standin::StandinService>(m_options);
    if (!m_service->Start(m_error)) return;
    if (!ConnectTo(m_options.socketPath, m_startupData)) m_error = "no connection to the service";
  }
  // The order matters: the connection goes while the service can still answer, then the service
  // stops and is destroyed, and last the folder with its socket and database is removed. m_service
  // is null if no folder could be made.
  ~Service() {
    App().Connect(nullptr);
    if (m_service) m_service->Stop();
    m_service.reset();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }

  bool Ready() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }
  const std::string& EventsFile() const { return m_options.eventsFile; }
  // Call it only when Ready is true: without a folder there is no service to refer to.
  mivo::standin::StandinService& Get() { return *m_service; }

 private:
  std::string m_folder;
  std::string m_error;
  mivo::standin::ServiceOptions m_options;
  vul::loader::StartupData m_startupData;
  std::unique_ptr<mivo::standin::StandinService> m_service;
};

// Takes the SQL and its values from the store itself, so that both sides run the same statement
// for the same query. Each round times one after the other, so a slow spell of the machine tends
// to fall on both.
void ComparePage(const char* name, mivo::standin::EventStore& store, RawBaseline& raw,
                 const vul::gui::ReportsActions& query, int rounds) {
  std::string sql, error;
  std::vector<mivo::standin::SqlValue> values;
  if (!store.Statement(query, sql, values, error)) {
    std::printf("%s: %s\n", name, error.c_str());
    return;
  }
  // The same bytes as the remoting carries: the encoded record one way, the encoded answer back.
  oxa::types::vector_t<vul::Event> page;
  // An untimed query first: its page sets the count that each round must return, and its encoded
  // form supplies the bytes for the raw socket.
  query.Query(page);
  oxa::remoting::Writer request, reply;
  oxa::remoting::WriteQueryFilter(request, query);
  oxa::remoting::WriteEventQueryReply(reply, std::nullopt, page);

  std::vector<double> path, baseline, decoded, ratios, decodedRatios;
  for (int i = 0; i < rounds; ++i) {
    oxa::types::vector_t<vul::Event> events;
    const auto a = Clock::now();
    query.Query(events);
    const auto b = Clock::now();
    const std::size_t rows = raw.Run(sql, values, request.Bytes(), reply.Bytes());
    const auto c = Clock::now();
    // The receiving side's events from the same bytes, as the program needs them.
    oxa::remoting::Reader in(reply.Bytes());
    std::optional<oxa::types::string16_t> text;
    oxa::types::vector_t<vul::Event> made;
    oxa::remoting::ReadEventQueryReply(in, text, made);
    const auto d = Clock::now();
    // Rounds that return different numbers of events would compare unequal work, so the comparison
    // stops without figures. The counts are checked, not the contents.
    if (events.size() != page.size() || rows != page.size() || made.size() != page.size()) {
      std::printf("%s: answers differ (%zu, %zu, %zu)\n", name, events.size(), rows, page.size());
      return;
    }
    path.push_back(Seconds(b - a) * 1e6);
    baseline.push_back(Seconds(c - b) * 1e6);
    // This span starts at b and so contains the baseline as well as the decoding. With a path of
    // 300 us, a baseline of 200 us and 50 us of decoding, the two ratios are 1.5 and 1.2.
    decoded.push_back(Seconds(d - b) * 1e6);
    // The ratio of each round is kept too, because the median of the pairs is less disturbed by
    // drift during the run than the ratio of the two medians.
    ratios.push_back(path.back() / baseline.back());
    decodedRatios.push_back(path.back() / decoded.back());
  }
  std::printf("  %s: %zu events, %zu bytes\n", name, page.size(), reply.Bytes().size());
  std::printf(
      "    path %.1f us (p90 %.1f); SQLite + raw socket %.1f us (p90 %.1f), ratio %.2fx (median of pairs "
      "%.2fx); with the receiver's events made from the bytes %.1f us, ratio %.2fx (median of pairs %.2fx)\n",
      Median(path), Percentile(path, 0.9), Median(baseline), Percentile(baseline, 0.9), Median(path) / Median(baseline),
      Median(ratios), Median(decoded), Median(path) / Median(decoded), Median(decodedRatios));
}

// Where the path's time goes for one query: the storage's own reading, the interface look-up's round
// trip, and the encoding and decoding of the answer.
void Breakdown(mivo::standin::EventStore& store, const vul::gui::ReportsActions& query, int rounds) {
  // One list for each part, in microseconds. The parts are timed one by one and outside a real
  // query, so they explain the path's time but need not add up to it.
  std::vector<double> reading, lookup, encoding, decoding;
  const oxa::objptr_t<oxa::IServiceLocator> remoteSl = App().GetRemoteServiceLocator();
  for (int i = 0; i < rounds; ++i) {
    oxa::types::vector_t<vul::Event> events;
    std::string error;
    const auto a = Clock::now();
    // Asks the store directly in this process, so no socket or encoding is in this figure.
    store.Query(query, events, error);
    const auto b = Clock::now();
    void* storer = nullptr;
    remoteSl->GetInterface(vul::iidEventStorer, 0, &storer);
    const auto c = Clock::now();
    static_cast<vul::IEventStorer*>(storer)->Release();
    oxa::remoting::Writer reply;
    oxa::remoting::WriteEventQueryReply(reply, std::nullopt, events);
    const auto d = Clock::now();
    oxa::remoting::Reader in(reply.Bytes());
    std::optional<oxa::types::string16_t> text;
    oxa::types::vector_t<vul::Event> decoded;
    oxa::remoting::ReadEventQueryReply(in, text, decoded);
    const auto e = Clock::now();
    reading.push_back(Seconds(b - a) * 1e6);
    lookup.push_back(Seconds(c - b) * 1e6);
    encoding.push_back(Seconds(d - c) * 1e6);
    decoding.push_back(Seconds(e - d) * 1e6);
  }
  std::printf(
      "    parts: the storage's reading into events %.1f us, the interface look-up %.1f us, encoding "
      "events %.1f us, decoding them %.1f us\n",
      Median(reading), Median(lookup), Median(encoding), Median(decoding));
}

// Fills a fresh store, then compares three queries on it. The service, its file and the connection
// last until the function returns.
void Storage(std::uint64_t count) {
  std::printf("storage: %llu stored events\n", static_cast<unsigned long long>(count));
  Service service("events-bench");
  if (!service.Ready()) {
    std::printf("  %s\n", service.Error().c_str());
    return;
  }
  mivo::standin::EventStore& store = service.Get().GetWorld().Events();
  mivo::standin::EventFixtureOptions options;
  options.count = count;
  // The events end now and are spread over a year, so the query for this month has to pick its
  // rows from a larger range.
  options.days = 365;
  options.end = std::time(nullptr);
  mivo::standin::EventFixture fixture(options);
  std::uint64_t stored = 0;
  std::string error;
  const auto start = Clock::now();
  // The callback makes each event when the store asks for it, so this function does not first
  // collect a million of them in a vector.
  store.StoreMany([&](vul::Event& event) { return fixture.Next(event); }, stored, error);
  std::printf("  stored %llu generated events in %.1f s\n", static_cast<unsigned long long>(stored),
              Seconds(Clock::now() - start));
  // Opened after the events are stored. Being declared after the service it is destroyed before
  // it, so its database connection closes before the folder is removed.
  RawBaseline raw(service.EventsFile());
  const auto month = ThisMonth();
  const int rounds = 300;
  ComparePage("first page of task 13, this month", store, raw, Page(0, true, month), rounds);
  Breakdown(store, Page(0, true, month), rounds);
  ComparePage("oldest event", store, raw, Oldest(), rounds);
  // Pages as the event list does, for 500 pages or 50,000 events. If the events run out sooner,
  // the loop stops and the comparison below measures an empty page.
  std::int64_t last = 0;
  for (int page = 0; page < 500; ++page) {
    oxa::types::vector_t<vul::Event> events;
    Page(last, false, month).Query(events);
    if (events.empty()) break;
    // The newest come first, so the last event has the page's smallest identifier, and the next
    // page continues below it.
    last = events.back().id;
  }
  ComparePage("page 501 of task 13, all periods", store, raw, Page(last, false, month), rounds);
}

// ---------------------------------------------------------------- the model

// The model with its requests answered by hand, so that only the applying is timed.
struct HandFed {
  // The signal is cut off from its receivers before the period and source are chosen. Otherwise
  // the model's own loader would get those requests and answer them beside Apply.
  HandFed() {
    QObject::disconnect(&model, &EventsListModel::loadBatch, nullptr, nullptr);
    QObject::connect(&model, &EventsListModel::loadBatch, [this](QVariant request) { last = request; });
    model.changePeriod(0, EventsListModel::All);
    model.setEventSource(1);
  }
  // Applies the events as the answer of the outstanding request; the seconds it took.
  double Apply(oxa::types::vector_t<vul::Event>&& events) {
    const vul::gui::QReportsActions request = last.value<vul::gui::QReportsActions>();
    vul::gui::QEventList result;
    result.events = std::make_shared<oxa::types::vector_t<vul::Event>>(std::move(events));
    // The generation and number come from the recorded request, so that the model takes the batch
    // as the answer it is waiting for.
    result.generation = request.generation;
    result.sequence = request.sequence;
    const QVariant payload = QVariant::fromValue(result);
    // The clock starts once the payload is packed, so that the model's handling alone is measured.
    const auto start = Clock::now();
    model.batchLoaded(payload);
    return Seconds(Clock::now() - start);
  }
  EventsListModel model;
  // The most recent request; a new one overwrites it, and Apply answers whatever is here.
  QVariant last;
};

// Makes 100 events with falling identifiers, the newest first, as a query returns them. With
// needleEvery at 100 and newest at 10000000 just the first one matches. A value of 0 means no
// matches and also avoids a division by zero.
oxa::types::vector_t<vul::Event> Batch(std::int64_t newest, int needleEvery = 0) {
  oxa::types::vector_t<vul::Event> events;
  events.reserve(100);
  for (int i = 0; i < 100; ++i)
    events.push_back(MakeEvent(newest - i, needleEvery > 0 && (newest - i) % needleEvery == 0));
  return events;
}

// Feeds one model 1000 batches and times each, with a look at single calls at 10,000 and 100,000
// rows. A time per batch that grows from the first hundred to the last shows work that depends on
// the rows already held.
void Model() {
  std::printf("model: 1000 batches of 100 applied\n");
  // Gives freed heap memory back to the system, so that what earlier parts left behind is not in
  // the starting figure. The same is done before the second reading.
  malloc_trim(0);
  const double before = ResidentMiB();
  HandFed fed;
  std::vector<double> times;
  // High enough that the 100,000 falling identifiers stay positive.
  std::int64_t newest = 10000000;
  // A fixed seed, so that repeated runs of one build look at the same rows.
  std::mt19937 random(7);
  std::map<int, std::array<double, 4>> lookups;
  std::set<int> described;  // rows whose description the cache may hold
  auto measure = [&](int rows) {
    constexpr int kCalls = 2000;
    std::uniform_int_distribution<int> row(0, rows - 1);
    std::vector<int> picks, fresh;
    while (picks.size() < kCalls) picks.push_back(row(random));
    // A row is taken only if it was not described before, also not in an earlier measurement. At
    // least 2000 such rows must be left, or this loop does not end; 10,000 and then 100,000 rows
    // leave plenty.
    while (fresh.size() < kCalls) {
      const int p = row(random);
      if (described.insert(p).second) fresh.push_back(p);
    }
    std::uintptr_t sum = 0;
    auto a = Clock::now();
    for (int i = 0; i < kCalls; ++i) sum += static_cast<std::uintptr_t>(fed.model.rowCount());
    auto b = Clock::now();
    // Where the row's event is, without reading it.
    for (int p : picks) sum += reinterpret_cast<std::uintptr_t>(&fed.model.Rows().At(p));
    auto c = Clock::now();
    // Rows never described yet: each one's texts are built and cached.
    for (int p : fresh) sum += fed.model.data(fed.model.index(p), EventsListModel::event).isValid();
    auto d = Clock::now();
    // The same rows again: from the cache.
    for (int p : fresh) sum += fed.model.data(fed.model.index(p), EventsListModel::event).isValid();
    auto e = Clock::now();
    // Makes the result depend on sum, so that the compiler cannot drop the timed loops as having
    // no effect. The comparison itself means nothing.
    if (sum == 42) std::printf(" ");
    // Nanoseconds per call: 0.0002 s for the 2000 calls gives 100 ns.
    lookups[rows] = {Seconds(b - a) * 1e9 / kCalls, Seconds(c - b) * 1e9 / kCalls, Seconds(d - c) * 1e9 / kCalls,
                     Seconds(e - d) * 1e9 / kCalls};
  };
  double rowsMiB = 0;
  for (int batch = 0; batch < 1000; ++batch) {
    // The first batch answers the request that HandFed's constructor provoked. Each later one
    // needs a new request first, or Apply would answer an old one again.
    if (batch > 0) fed.model.needMoreData();
    times.push_back(fed.Apply(Batch(newest)));
    newest -= 100;
    const int rows = fed.model.rowCount();
    // Reached once, after batch 100, because each batch adds 100 rows.
    if (rows == 10000) measure(rows);
  }
  malloc_trim(0);
  // Read before the measurement at 100,000 rows, whose newly built texts would otherwise be
  // counted as memory of the rows.
  rowsMiB = ResidentMiB() - before;
  measure(100000);
  // The two windows cover the growth from 0 to 10,000 rows and from 90,000 to 100,000. Medians
  // keep a single slow batch, such as one that enlarges a buffer, from deciding the ratio.
  const std::vector<double> first(times.begin(), times.begin() + 100), last(times.end() - 100, times.end());
  std::printf("  time per batch: first 100 batches %.1f us, last 100 %.1f us (ratio %.2fx)\n", Median(first) * 1e6,
              Median(last) * 1e6, Median(last) / Median(first));
  for (const auto& entry : lookups)
    std::printf(
        "  at %6d rows: rowCount %5.1f ns, row lookup %5.1f ns, data() of a random row %7.1f ns when its "
        "texts are built, %6.1f ns from the cache\n",
        entry.first, entry.second[0], entry.second[1], entry.second[2], entry.second[3]);
  // Turns MiB back into bytes: 60 MiB over 100,000 rows would be about 629 bytes a row.
  std::printf("  memory: %.1f MiB for %d rows, %.0f bytes a row (without the detail cache)\n", rowsMiB,
              fed.model.rowCount(), rowsMiB * 1048576.0 / fed.model.rowCount());
}

void Search() {
  std::printf("search: 10^5 events, 1 %% of them match\n");
  HandFed fed;
  // Upper case on purpose or not, the file names hold "needle-" in lower case, so rows are kept
  // only if the search ignores case. It is set before the first Apply, so that a request made by
  // the change is the one answered.
  fed.model.setSearchString("NEEDLE");
  std::vector<double> times;
  std::int64_t newest = 10000000;
  for (int batch = 0; batch < 1000; ++batch) {
    if (batch > 0) fed.model.needMoreData();
    // One event of each batch matches, so 1000 batches should leave 1000 rows.
    times.push_back(fed.Apply(Batch(newest, 100)));
    newest -= 100;
  }
  std::printf("  %d rows kept; time per batch of 100: median %.1f us, p90 %.1f us\n", fed.model.rowCount(),
              Median(times) * 1e6, Percentile(times, 0.9) * 1e6);
}

// ---------------------------------------------------------------- live events

void Live(int perSecond, int seconds) {
  std::printf("live: %d events a second for %d s into an open report\n", perSecond, seconds);
  Service service("live-bench");
  if (!service.Ready()) {
    std::printf("  %s\n", service.Error().c_str());
    return;
  }
  {
    // The block around the model ends its life before that of the service and the connection it
    // uses.
    EventsListModel model;
    model.changePeriod(0, EventsListModel::Day);
    model.setEventSource(1);
    // The first page comes by way of the event loop, so events are processed until it is there,
    // for 10 seconds at most. The live rows are then counted on top of a settled list.
    QElapsedTimer wait;
    wait.start();
    while (model.isDataLoading() && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // The GUI thread's longest block: how late a 2 ms timer fires.
    constexpr int kTickMs = 2;
    QTimer tick;
    // Qt's default timer type may fire some percent early or late to save wake-ups, which would
    // blur the measurement.
    tick.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceTick;
    double worstLateMs = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      // The time since the last tick less the 2 ms that were due: 9.5 ms between two ticks means
      // that the thread was held up for 7.5 ms.
      worstLateMs = std::max(worstLateMs, sinceTick.nsecsElapsed() / 1e6 - kTickMs);
      sinceTick.restart();
    });

    const int total = perSecond * seconds;
    // Filled by the publisher thread and read here only after the join, so it needs no lock. While
    // that thread runs, the atomic counter below tells how far it is.
    std::vector<std::int64_t> published;
    published.reserve(total);
    std::atomic<int> publishedCount{0};
    std::atomic<bool> done{false};
    std::thread publisher([&] {
      const auto start = Clock::now();
      vul::Event event = MakeEvent(0);
      event.date = std::time(nullptr);
      for (int i = 0; i < total; ++i) {
        // Paced evenly over the seconds.
        const auto due = start + std::chrono::microseconds(static_cast<long long>(i) * 1000000 / perSecond);
        // The due time counts from the start and not from the previous event, so a late one is
        // caught up and the rate holds: at 10,000 a second, event 5 is due after 500 us.
        std::this_thread::sleep_until(due);
        vul::Event copy = event;
        copy.id = 0;
        std::size_t delivered = 0;
        std::string failure;
        // Only events that the hub accepted are expected in the report. Their identifiers are read
        // from copy after the call, as it went in with 0.
        if (service.Get().Hub().Publish(copy, delivered, failure)) {
          published.push_back(copy.id);
          ++publishedCount;
        }
      }
      // Set after the last count, so a reader that sees it true also sees the final number.
      done = true;
    });
    sinceTick.start();
    tick.start(kTickMs);
    // No events have been processed since the publisher started, so rows that arrive through the
    // event loop are not in this number yet.
    const int before = model.rowCount();
    wait.restart();
    // Goes on until the publisher is done and as many rows have been added as were published. Lost
    // events would keep that from happening, so 60 seconds is the limit.
    while ((!done || model.rowCount() < before + publishedCount.load()) && wait.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    publisher.join();

    std::set<std::int64_t> shown;
    int doubled = 0;
    // New events stand at the top of the list: with 100 rows before and 30,100 now, rows 0 to
    // 29,999 are the new ones. An identifier that is already in the set has been shown twice.
    for (int row = 0; row < model.rowCount() - before; ++row)
      if (!shown.insert(model.Rows().At(row).id).second) ++doubled;
    int lost = 0;
    for (std::int64_t id : published) lost += shown.count(id) ? 0 : 1;
    std::printf(
        "  published %zu, shown %zu new rows: %d lost, %d shown twice; the GUI thread's longest block "
        "%.1f ms (goal at most 16 ms)\n",
        published.size(), shown.size(), lost, doubled, worstLateMs);
  }
}

}  // namespace

// Sets up one application object for all parts and runs those that --only selects, or all four
// without it.
int main(int argc, char** argv) {
  // Must come before the application object is made, because Qt picks its platform plugin then;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::uint64_t events = 1000000;
  std::string only;
  // Options are read as pairs of name and value, so a last name without a value is passed over,
  // and so are unknown names.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--events") == 0) events = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
  }
  vul::loader::StartupData startupData;
  // Qt gets to see the program's name alone, not the benchmark's options. It keeps using the count
  // through the pointer, so the variable has to live as long as the application object.
  int qtArgc = 1;
  vul::gui::NuloGuiApp::GetInstance(new BenchApp(startupData, &qtArgc, argv));
  // Qt can carry a type through a queued signal only once it is registered, so this precedes the
  // first connection.
  vul::RegisterEventMetaType();
  // The English texts, as the program shows them: the descriptions are built from them.
  QTranslator texts;
  // If the texts cannot be loaded the run goes on without the translator; the descriptions are
  // then built from untranslated texts, which can change the data() figures.
  if (texts.load("en", MIVO_QM_DIR "/")) QCoreApplication::installTranslator(&texts);
  if (only.empty() || only == "storage") Storage(events);
  if (only.empty() || only == "model") Model();
  if (only.empty() || only == "search") Search();
  // 10,000 a second for 3 seconds, so 30,000 events in all.
  if (only.empty() || only == "live") Live(10000, 3);
  vul::gui::NuloGuiApp::GetInstance(nullptr, true);
  return 0;
}
