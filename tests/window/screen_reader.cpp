/*
 * Reads a running program's accessibility tree over D-Bus, the way a screen reader would. The
 * session bus gives the address of the separate accessibility bus; on that bus the connections
 * owned by the wanted process are found, and the tree below each one's root is walked until one
 * turns out to be an application. Failures travel as empty results with a reason in a string
 * passed along. The result is a flat list, parents before their children, whose depths keep the
 * structure and let it be printed with indentation.
 */
#include "tests/window/screen_reader.h"

#include <gio/gio.h>

#include <memory>

namespace {

constexpr char Accessible[] = "org.a11y.atspi.Accessible";
constexpr char RootPath[] = "/org/a11y/atspi/accessible/root";
// In milliseconds, so one unanswered call gives up after ten seconds.
constexpr int CallTimeout = 10000;
// A tree deeper or larger than this is taken for a loop.
constexpr int DeepestLevel = 64;
constexpr std::size_t MostObjects = 10000;

using TConnection = std::unique_ptr<GDBusConnection, decltype(&g_object_unref)>;
using TReply = std::unique_ptr<GVariant, decltype(&g_variant_unref)>;

// Returns an empty pointer, with the reason in `why`, when the connection fails. The message bus
// flag makes GDBus introduce itself to the bus, without which the bus would not route calls.
TConnection Connect(const std::string& address, std::string& why) {
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection) {
    why = "cannot connect to " + address + ": " + error->message;
    g_error_free(error);
  }
  // Also right for a null connection, since unique_ptr does not call its deleter then.
  return {connection, g_object_unref};
}

// A method's reply of `type`; none, with the reason in `why`, when the call fails.
TReply Call(GDBusConnection* connection, const std::string& busName, const std::string& path,
            const char* interface, const char* method, GVariant* parameters, const char* type,
            std::string& why) {
  GError* error = nullptr;
  // A reply of another type than `type` counts as an error too, so callers can unpack a non-null
  // reply without checking its shape. The call takes over freshly made `parameters`, so nobody
  // releases them.
  GVariant* reply = g_dbus_connection_call_sync(
      connection, busName.c_str(), path.c_str(), interface, method, parameters,
      G_VARIANT_TYPE(type), G_DBUS_CALL_FLAGS_NONE, CallTimeout, nullptr, &error);
  if (!reply) {
    why = std::string(interface) + "." + method + " of " + busName + path + ": " + error->message;
    g_error_free(error);
  }
  return {reply, g_variant_unref};
}

// Needs a non-null reply of type (s). The unpacked pointer refers to memory inside the reply;
// returning a string makes a copy that outlives it.
std::string StringOf(const TReply& reply) {
  const char* text = nullptr;
  g_variant_get(reply.get(), "(&s)", &text);
  return text;
}

// The accessibility bus's own connections that belong to the process `pid`.
std::vector<std::string> BusNamesOf(GDBusConnection* bus, pid_t pid, std::string& why) {
  std::vector<std::string> names;
  const TReply list = Call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "ListNames", nullptr, "(as)", why);
  if (!list) return names;
  GVariantIter* iter = nullptr;
  const char* name = nullptr;
  g_variant_get(list.get(), "(as)", &iter);
  while (g_variant_iter_next(iter, "&s", &name)) {
    // Unique names begin with a colon; names such as org.freedesktop.DBus are skipped, as they
    // only stand for a connection that has a unique name as well.
    if (name[0] != ':') continue;
    // A connection may close between the listing and this question; that one is passed over and
    // must not be reported as the reason for a failure.
    std::string ignored;
    const TReply owner =
        Call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "GetConnectionUnixProcessID", g_variant_new("(s)", name), "(u)", ignored);
    guint32 ownerPid = 0;
    if (owner) g_variant_get(owner.get(), "(u)", &ownerPid);
    if (owner && static_cast<pid_t>(ownerPid) == pid) names.emplace_back(name);
  }
  g_variant_iter_free(iter);
  return names;
}

// Gathers one tree by depth-first calls to Read. After a failure the list holds what was read so
// far and Why tells the reason, so a new reader is used for each attempt.
class TTreeReader {
 public:
  TTreeReader(GDBusConnection* bus, std::string programBusName)
      : bus_(bus), programBusName_(std::move(programBusName)) {}

  // Reads the object at `path` of `busName` and all below it; false when a call fails.
  bool Read(const std::string& busName, const std::string& path, int depth) {
    // Cuts off a tree that contains itself, which would otherwise recurse without end.
    if (depth > DeepestLevel || tree_.size() > MostObjects) {
      why_ = "the tree has no end";
      return false;
    }
    const TReply role = Call(bus_, busName, path, Accessible, "GetRole", nullptr, "(u)", why_);
    const TReply roleName =
        Call(bus_, busName, path, Accessible, "GetRoleName", nullptr, "(s)", why_);
    const TReply name = Call(bus_, busName, path, "org.freedesktop.DBus.Properties", "Get",
                             g_variant_new("(ss)", Accessible, "Name"), "(v)", why_);
    const TReply interfaces =
        Call(bus_, busName, path, Accessible, "GetInterfaces", nullptr, "(as)", why_);
    const TReply children =
        Call(bus_, busName, path, Accessible, "GetChildren", nullptr, "(a(so))", why_);
    if (!role || !roleName || !name || !interfaces || !children) return false;
    guint32 roleNumber = 0;
    g_variant_get(role.get(), "(u)", &roleNumber);
    GVariant* nameValue = nullptr;
    g_variant_get(name.get(), "(v)", &nameValue);
    // The property arrives wrapped in a variant; if that holds anything but a string, the name is
    // taken as empty.
    const char* nameText = g_variant_is_of_type(nameValue, G_VARIANT_TYPE_STRING)
                               ? g_variant_get_string(nameValue, nullptr)
                               : "";
    // Added before the children are visited, which puts the root first and every parent ahead of
    // its descendants. The entry also copies the name, whose memory goes with the release below.
    tree_.push_back({depth, static_cast<TAccessibleRole>(roleNumber), StringOf(roleName), nameText,
                     Text(busName, path, interfaces), busName == programBusName_});
    g_variant_unref(nameValue);

    GVariantIter* iter = nullptr;
    const char* childBusName = nullptr;
    const char* childPath = nullptr;
    bool read = true;
    g_variant_get(children.get(), "(a(so))", &iter);
    // A child may live on another connection than its parent, so the bus name is passed down with
    // the path. The first failure ends the loop, yet the iterator is still freed.
    while (read && g_variant_iter_next(iter, "(&s&o)", &childBusName, &childPath))
      read = Read(childBusName, childPath, depth + 1);
    g_variant_iter_free(iter);
    return read;
  }

  std::vector<TAccessibleObject>& Tree() { return tree_; }
  const std::string& Why() const { return why_; }

 private:
  std::string Text(const std::string& busName, const std::string& path, const TReply& interfaces) {
    const char** names = nullptr;
    g_variant_get(interfaces.get(), "(^a&s)", &names);
    bool hasText = false;
    for (const char** name = names; *name; ++name)
      hasText |= std::string(*name) == "org.a11y.atspi.Text";
    // Only the array was allocated; the strings in it belong to the reply, so a single g_free is
    // enough.
    g_free(names);
    if (!hasText) return {};
    std::string ignored;
    // From 0 to -1 asks for the whole text. If the call fails the object simply has no text; the
    // reading of the tree goes on.
    const TReply text = Call(bus_, busName, path, "org.a11y.atspi.Text", "GetText",
                             g_variant_new("(ii)", 0, -1), "(s)", ignored);
    return text ? StringOf(text) : std::string();
  }

  // Borrowed: the connection has to outlive the reader.
  GDBusConnection* bus_;
  std::string programBusName_;
  std::vector<TAccessibleObject> tree_;
  std::string why_;
};

}  // namespace

std::vector<TAccessibleObject> ReadAccessibleTree(const std::string& sessionBusAddress, pid_t pid,
                                                  std::string& why) {
  const TConnection session = Connect(sessionBusAddress, why);
  if (!session) return {};
  // The session bus starts the accessibility bus at the first question.
  const TReply address = Call(session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                              "GetAddress", nullptr, "(s)", why);
  if (!address) return {};
  const TConnection bus = Connect(StringOf(address), why);
  if (!bus) return {};
  for (const std::string& busName : BusNamesOf(bus.get(), pid, why)) {
    TTreeReader reader(bus.get(), busName);
    // The role is looked at only after a successful read, which guarantees at least the root's
    // entry for front().
    if (reader.Read(busName, RootPath, 0) &&
        reader.Tree().front().role == TAccessibleRole::Application) {
      // An earlier connection of the same process may have left its reason here, which must not
      // accompany a success.
      why.clear();
      return std::move(reader.Tree());
    }
    why = reader.Why();
  }
  // Reached with no reason when the process had no connection, or when a tree was read whose root
  // is not an application.
  if (why.empty()) why = "the program is not on the accessibility bus";
  return {};
}

std::string Describe(const std::vector<TAccessibleObject>& tree) {
  std::string text;
  for (const TAccessibleObject& object : tree) {
    // Two spaces per level: an object at depth 2 with role name "label" and name "OK" gives four
    // spaces, then label "OK". Text is added only if there is some, and objects from other
    // connections are marked.
    text += std::string(static_cast<std::size_t>(object.depth) * 2, ' ') + object.roleName + " \"" +
            object.name + "\"" + (object.text.empty() ? "" : " text \"" + object.text + "\"") +
            (object.inProgram ? "" : " (embedded)") + "\n";
  }
  return text;
}
