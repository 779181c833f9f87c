/* SPDX-License-Identifier: MIT */
/*
 * The programs under the setups a judge host may give them: named pipes,
 * outputs that arrive late or in pieces, non-blocking and full streams,
 * a file size limit, closed descriptors and empty arguments.
 */

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

#include "frontends.h"

namespace
{

using namespace std::chrono_literals;
using clock = std::chrono::steady_clock;

/*
 * Opens a named pipe for writing once its reader has opened it, waiting
 * until deadline at most; -1 if no reader came.
 */
int
openwriter(const std::string &path, clock::time_point deadline)
{
	for (;;) {
		int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
		if (fd >= 0) {
			fcntl(fd, F_SETFL, 0);
			return fd;
		}
		if (errno != ENXIO || clock::now() > deadline)
			return -1;
		std::this_thread::sleep_for(1ms);
	}
}

/* Writes the pieces to fd with a pause between them, then closes it. */
void
inpieces(int fd, const std::vector<std::string> &pieces)
{
	for (size_t i = 0; i < pieces.size(); i++) {
		if (i > 0)
			std::this_thread::sleep_for(200ms);
		(void)!write(fd, pieces[i].data(), pieces[i].size());
	}
	close(fd);
}

const std::vector<std::string> late = {"1 3", " 5\n4 4\n"};

class hostiletest : public frontendtest
{
      protected:
	std::string fifo(const std::string &name)
	{
		const std::string path = dir / name;
		EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
		return path;
	}

	/* Runs the program with its test output written in pieces to the
	 * named pipe at path. */
	result piecesthroughfifo(const std::string &prog,
	                         const std::vector<std::string> &args,
	                         const std::string &path)
	{
		std::thread writer([&] {
			int fd = openwriter(path, clock::now() + 10s);
			if (fd >= 0)
				inpieces(fd, late);
		});
		result r = exec(prog, args);
		writer.join();
		return r;
	}
};

TEST_F(hostiletest, outputinpiecesthroughanamedpipe)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = fifo("t");

	result r = piecesthroughfifo(bin, {a, t}, t);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, right + "\n");
	r = piecesthroughfifo(testlibbin, {input, t, a}, t);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "ok " + right + "\n");
	r = piecesthroughfifo(cmsbin, {input, a, t}, t);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "1.0\n");
}

TEST_F(hostiletest, kattisoutputinpiecesthroughapipe)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const fs::path fb = dir / "fb";
	fs::create_directory(fb);

	for (bool nonblocking : {false, true}) {
		int p[2];
		ASSERT_EQ(pipe(p), 0);
		if (nonblocking)
			fcntl(p[0], F_SETFL, O_NONBLOCK);
		std::thread writer([&] { inpieces(p[1], late); });
		posix_spawn_file_actions_t fa;
		posix_spawn_file_actions_init(&fa);
		posix_spawn_file_actions_adddup2(&fa, p[0], 0);
		posix_spawn_file_actions_addclose(&fa, p[1]);
		int status = start(kattisbin, {kattisbin, input, a, fb}, &fa);
		posix_spawn_file_actions_destroy(&fa);
		writer.join();
		close(p[0]);
		EXPECT_EQ(status, 42) << "non-blocking: " << nonblocking;
		EXPECT_EQ(slurp(fb / "judgemessage.txt"), right + "\n");
	}
}

TEST_F(hostiletest, correctansweropenedreadandclosedfirst)
{
	const std::string a = fifo("a"), t = fifo("t");
	bool order = true, closed = false;

	std::signal(SIGPIPE, SIG_IGN);
	/* The programs that take the test output by name. */
	for (const auto &[prog, args] :
	     std::vector<std::pair<std::string, std::vector<std::string>>>{
	         {bin, {a, t}},
	         {testlibbin, {input, t, a}},
	         {cmsbin, {input, a, t}}}) {
		std::thread writer([&, prog = prog] {
			auto deadline = clock::now() + 5s;
			int g = openwriter(a, deadline);
			if (g < 0) {
				/* Opened in the wrong order: end it. */
				order = false;
				close(openwriter(t, deadline + 5s));
				close(openwriter(a, deadline + 10s));
				return;
			}
			(void)!write(g, "5 3 1\n4 4\n", 10);
			int o = openwriter(t, deadline);
			/* Its reader gone, the correct answer is closed. */
			closed = write(g, "\n", 1) < 0 && errno == EPIPE;
			close(g);
			if (o >= 0)
				inpieces(o, {"1 3 5\n4 4\n"});
		});
		result r = exec(prog, args);
		writer.join();
		EXPECT_TRUE(order) << prog;
		EXPECT_TRUE(closed) << prog;
		EXPECT_EQ(r.status, 0) << prog;
	}
}

TEST_F(hostiletest, onedescriptorleftisenough)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 5\n4 4\n");
	const std::string fb = dir / "fb";
	fs::create_directory(fb);
	const std::vector<std::pair<std::vector<std::string>, int>> runs = {
	    {{bin, a, t}, 0},
	    {{testlibbin, input, t, a}, 0},
	    {{kattisbin, input, a, fb}, 42},
	    {{cmsbin, input, a, t}, 0},
	};

	/* Standard input, output and error, and one more: whatever the test
	 * itself was given is closed first. */
	for (const auto &[args, status] : runs) {
		std::vector<std::string> argv = {"/usr/bin/prlimit",
		                                 "--nofile=4", "--"};
		argv.insert(argv.end(), args.begin(), args.end());
		posix_spawn_file_actions_t fa;
		posix_spawn_file_actions_init(&fa);
		posix_spawn_file_actions_addopen(&fa, 0, t.c_str(), O_RDONLY,
		                                 0);
		posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY,
		                                 0);
		posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY,
		                                 0);
		posix_spawn_file_actions_addclosefrom_np(&fa, 3);
		int got = start(argv[0], argv, &fa);
		posix_spawn_file_actions_destroy(&fa);
		EXPECT_EQ(got, status) << args[0];
	}
}

TEST_F(hostiletest, kattisclosedinputisjudgeerror)
{
	const std::string a = put("a", "1\n2\n");
	const fs::path fb = dir / "fb";
	fs::create_directory(fb);
	posix_spawn_file_actions_t fa;

	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addclose(&fa, 0);
	int status = start(kattisbin, {kattisbin, input, a, fb}, &fa);
	posix_spawn_file_actions_destroy(&fa);
	EXPECT_EQ(status, 1);
	EXPECT_EQ(slurp(fb / "judgemessage.txt"), badtest + "\n");
}

/*
 * Runs the program with its standard stream fd on the write end of the
 * pipe p, the others on /dev/null, while drain reads the other end in a
 * thread of its own; returns its exit status, and puts the time it used
 * in used if given. Both ends are closed after.
 */
int
withreader(const std::string &prog, const std::vector<std::string> &argv,
           int fd, int p[2], const std::function<void()> &drain,
           struct rusage *used = nullptr)
{
	std::thread reader(drain);
	posix_spawn_file_actions_t fa;
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
	for (int i = 1; i <= 2; i++)
		if (i != fd)
			posix_spawn_file_actions_addopen(&fa, i, "/dev/null",
			                                 O_WRONLY, 0);
	posix_spawn_file_actions_adddup2(&fa, p[1], fd);
	posix_spawn_file_actions_addclose(&fa, p[0]);
	int status = -1;
	try {
		status = start(prog, argv, &fa, used);
	} catch (...) {
		close(p[1]);
		reader.join();
		close(p[0]);
		posix_spawn_file_actions_destroy(&fa);
		throw;
	}
	close(p[1]);
	reader.join();
	close(p[0]);
	posix_spawn_file_actions_destroy(&fa);
	return status;
}

/*
 * Runs the program with its standard stream fd on a non-blocking pipe
 * that is full until a reader drains it 0.2 s later; returns its status
 * and what came after the filling.
 */
result
tofullpipe(const std::string &prog, const std::vector<std::string> &argv,
           int fd)
{
	int p[2];
	if (pipe(p) != 0)
		throw std::runtime_error("no pipe");
	fcntl(p[1], F_SETFL, O_NONBLOCK);
	std::string junk(4096, 'j');
	size_t filled = 0;
	ssize_t n;
	while ((n = write(p[1], junk.data(), junk.size())) > 0)
		filled += static_cast<size_t>(n);
	std::string got;
	int status = withreader(prog, argv, fd, p, [&] {
		std::this_thread::sleep_for(200ms);
		char buf[65536];
		ssize_t k;
		while ((k = read(p[0], buf, sizeof buf)) > 0)
			got.append(buf, static_cast<size_t>(k));
	});
	return {got.substr(std::min(filled, got.size())), "", status};
}

TEST_F(hostiletest, fullnonblockingoutputiswaitedfor)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 5\n4 4\n");

	result r = tofullpipe(bin, {bin, a, t}, 1);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, right + "\n");
	r = tofullpipe(testlibbin, {testlibbin, input, t, a}, 2);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "ok " + right + "\n");
	r = tofullpipe(cmsbin, {cmsbin, input, a, t}, 1);
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "1.0\n");
}

/* A run under a file size limit, its output fd to a file. */
struct limitcase {
	std::string name;
	std::vector<std::string> argv; /* after the program's path */
	int fd;
	int status[2]; /* with no byte allowed, and with 10 */
};

TEST_F(hostiletest, filesizelimitgivesthedocumentedstatus)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 5\n4 4\n");
	const std::string fb = dir / "fb";
	fs::create_directory(fb);
	const std::string out = dir / "out", err = dir / "err";
	const std::vector<limitcase> cases = {
	    {bin, {a, t}, 1, {1, 1}},
	    {testlibbin, {input, t, a}, 2, {3, 3}},
	    {testlibbin, {input, t, a, dir / "result"}, 1, {3, 3}},
	    {kattisbin, {input, a, fb}, 1, {1, 1}},
	    {cmsbin, {input, a, t}, 1, {1, 0}},
	    {cmsbin, {input, a, t}, 2, {1, 1}},
	};

	for (int i = 0; i < 2; i++) {
		const std::string limit = i == 0 ? "--fsize=0" : "--fsize=10";
		for (const limitcase &c : cases) {
			std::vector<std::string> argv = {"prlimit", limit, "--",
			                                 c.name};
			argv.insert(argv.end(), c.argv.begin(), c.argv.end());
			int status = spawnat("/usr/bin/prlimit", argv, t,
			                     c.fd == 1 ? out : "/dev/null",
			                     c.fd == 2 ? err : "/dev/null");
			EXPECT_EQ(status, c.status[i])
			    << c.name << " " << limit;
			/* A part of the line written is not the line. */
			if (c.name == bin) {
				EXPECT_EQ(slurp(out), right.substr(0, 10 * i));
			}
		}
	}
}

TEST_F(hostiletest, resultonstandardoutputneedsnoopen)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 6\n4 4\n");
	int sv[2];

	/* A socket cannot be opened by name, as a sandbox forbids it. */
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
	posix_spawn_file_actions_t fa;
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_adddup2(&fa, sv[1], 1);
	posix_spawn_file_actions_addclose(&fa, sv[0]);
	int status =
	    start(testlibbin, {testlibbin, input, t, a, "/dev/stdout"}, &fa);
	posix_spawn_file_actions_destroy(&fa);
	close(sv[1]);
	std::string got;
	char buf[4096];
	ssize_t n;
	while ((n = read(sv[0], buf, sizeof buf)) > 0)
		got.append(buf, static_cast<size_t>(n));
	close(sv[0]);
	EXPECT_EQ(status, 1);
	EXPECT_EQ(got, content1("6"));
}

TEST_F(hostiletest, emptyfeedbackdirorresultiswrongcall)
{
	const std::string a = put("a", "1\n2\n");

	result k = exec(kattisbin, {input, a, ""}, a);
	EXPECT_EQ(k.status, 1);
	EXPECT_EQ(k.err.rfind("usage: ", 0), 0U) << k.err;
	for (const auto &args : std::vector<std::vector<std::string>>{
	         {input, a, a, ""}, {input, a, a, "", "-appes"}}) {
		result r = exec(testlibbin, args);
		EXPECT_EQ(r.status, 3);
		EXPECT_EQ(r.err.rfind("FAIL usage: ", 0), 0U) << r.err;
	}
}

/* The processor time a finished run used, in seconds. */
double
cpuseconds(const struct rusage &ru)
{
	auto s = [](const struct timeval &t) {
		return static_cast<double>(t.tv_sec) +
		       static_cast<double>(t.tv_usec) / 1e6;
	};
	return s(ru.ru_utime) + s(ru.ru_stime);
}

/*
 * A read that would block waits for the output: the Kattis program, its
 * output on a non-blocking pipe that stays empty for a second, uses a
 * small part of that second, where a loop that tried again at once would
 * use all of it.
 */
TEST_F(hostiletest, readthatwouldblockwaitswithoutspinning)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const fs::path fb = dir / "fb";
	fs::create_directory(fb);
	int p[2];
	ASSERT_EQ(pipe(p), 0);
	fcntl(p[0], F_SETFL, O_NONBLOCK);
	std::thread writer([&] {
		std::this_thread::sleep_for(1s);
		inpieces(p[1], {"1 3 5\n4 4\n"});
	});
	posix_spawn_file_actions_t fa;
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_adddup2(&fa, p[0], 0);
	posix_spawn_file_actions_addclose(&fa, p[1]);
	struct rusage ru;
	int status = start(kattisbin, {kattisbin, input, a, fb}, &fa, &ru);
	posix_spawn_file_actions_destroy(&fa);
	writer.join();
	close(p[0]);
	EXPECT_EQ(status, 42);
	EXPECT_LT(cpuseconds(ru), 0.3);
}

/*
 * A line longer than its pipe holds, written to a non-blocking pipe whose
 * reader takes a little at a time for about a second: the line arrives
 * whole and in order, and the wait for room uses a small part of the
 * second.
 */
TEST_F(hostiletest, longlinetoaslownonblockingreaderarriveswhole)
{
	std::string word;
	for (int i = 0; word.size() < 30000; i++)
		word += std::to_string(i) + ",";
	const std::string a = put("a", "1\n2\n");
	const std::string t = put("t", word + "\n2\n");
	int p[2];
	ASSERT_EQ(pipe(p), 0);
	ASSERT_GE(fcntl(p[1], F_SETPIPE_SZ, 4096), 4096);
	ASSERT_LT(fcntl(p[1], F_GETPIPE_SZ), static_cast<int>(word.size()));
	fcntl(p[1], F_SETFL, O_NONBLOCK);
	std::string got;
	struct rusage ru;
	int status = withreader(
	    bin, {bin, a, t}, 1, p,
	    [&] {
		    char buf[1024];
		    ssize_t k;
		    do {
			    std::this_thread::sleep_for(30ms);
			    k = read(p[0], buf, sizeof buf);
			    if (k > 0)
				    got.append(buf, static_cast<size_t>(k));
		    } while (k > 0);
	    },
	    &ru);
	EXPECT_EQ(status, 1);
	EXPECT_EQ(got, content1(word) + "\n");
	EXPECT_LT(cpuseconds(ru), 0.3);
}

/*
 * An output typed at a terminal: an end of file typed after line 1, or
 * in line 1 after what it has, ends the reading, so that what is typed
 * after it is never taken for line 2.
 */
TEST_F(hostiletest, terminalendoffileendstheread)
{
	const std::string a = put("a", "5 3 1\n\n");
	const fs::path fb = dir / "fb";
	fs::create_directory(fb);
	/* Ctrl-D ends a line without its line end, or alone, the file. */
	const std::string eof = "\x04";

	for (const std::string &typed :
	     {"1 3 5\n" + eof + "2\n", "1 3 5" + eof + eof + "2\n"}) {
		for (const bool kattis : {false, true}) {
			int m = posix_openpt(O_RDWR | O_NOCTTY);
			ASSERT_GE(m, 0);
			ASSERT_EQ(grantpt(m), 0);
			ASSERT_EQ(unlockpt(m), 0);
			const std::string tty = ptsname(m);
			ASSERT_EQ(write(m, typed.data(), typed.size()),
			          static_cast<ssize_t>(typed.size()));
			posix_spawn_file_actions_t fa;
			posix_spawn_file_actions_init(&fa);
			posix_spawn_file_actions_addopen(&fa, 0, tty.c_str(),
			                                 O_RDONLY, 0);
			const std::string out = dir / "out";
			posix_spawn_file_actions_addopen(
			    &fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
			    0600);
			posix_spawn_file_actions_addopen(&fa, 2, "/dev/null",
			                                 O_WRONLY, 0);
			int status =
			    kattis ? start(kattisbin, {kattisbin, input, a, fb},
			                   &fa)
			           : start(bin, {bin, a, "/dev/stdin"}, &fa);
			posix_spawn_file_actions_destroy(&fa);
			close(m);
			const std::string said =
			    kattis ? slurp(fb / "judgemessage.txt")
			           : slurp(out);
			EXPECT_EQ(status, kattis ? 42 : 0) << typed;
			EXPECT_EQ(said, right + "\n") << typed;
		}
	}
}

} // namespace
