#pragma once
// Loopback ports for tests that start a server program of their own.

namespace testsupport {

// A port on 127.0.0.1 that nothing listens on at the time of asking; 0 when none was found.
int freeLoopbackPort();
// Whether something accepts connections on 127.0.0.1 at port.
bool portAnswers(int port);

}  // namespace testsupport
