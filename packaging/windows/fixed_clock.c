/* fixed_clock COMMAND [ARGS...]: runs the command with its wall clock stopped at
 * SOURCE_DATE_EPOCH, in UTC, so that a tool which writes the time of its run into its
 * output gives the same bytes in every build.
 *
 * Made for chmcmd (Free Pascal's CHM compiler), which stamps ReadMe.chm's header and
 * its #SYSTEM file with the time of day of the run, reads the clock with its own
 * system calls (so no preloaded library can change what it sees) and knows no
 * SOURCE_DATE_EPOCH. The command runs under ptrace: after each gettimeofday, time and
 * clock_gettime(CLOCK_REALTIME...) system call the answer is replaced by the fixed
 * time. Other clocks (monotonic, process time) are left alone, and so are reads
 * through the vDSO, which make no system call (the C library's own clock functions). Without
 * SOURCE_DATE_EPOCH the command simply runs. x86-64 Linux only.
 *
 * The exit status is the command's, or 127 when it could not be run.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static void Poke(pid_t pid, unsigned long long address, long long value) {
    ptrace(PTRACE_POKEDATA, pid, (void*)address, (void*)value);
}

/* Called at the exit of a system call of the traced thread. */
static void FixAnswer(pid_t pid, long long epoch) {
    struct user_regs_struct regs;
    if (ptrace(PTRACE_GETREGS, pid, 0, &regs) != 0) return;
    if ((long long)regs.rax < 0) return; /* the call failed: nothing was written */
    switch (regs.orig_rax) {
    case SYS_gettimeofday: /* (struct timeval*, struct timezone*) */
        if (regs.rdi) {
            Poke(pid, regs.rdi, epoch);
            Poke(pid, regs.rdi + 8, 0);
        }
        break;
    case SYS_time: /* (time_t*) -> time_t */
        if (regs.rdi) Poke(pid, regs.rdi, epoch);
        regs.rax = (unsigned long long)epoch;
        ptrace(PTRACE_SETREGS, pid, 0, &regs);
        break;
    case SYS_clock_gettime: /* (clockid_t, struct timespec*) */
        if ((regs.rdi == CLOCK_REALTIME || regs.rdi == CLOCK_REALTIME_COARSE) && regs.rsi) {
            Poke(pid, regs.rsi, epoch);
            Poke(pid, regs.rsi + 8, 0);
        }
        break;
    default:
        break;
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: fixed_clock COMMAND [ARGS...]\n");
        return 127;
    }
    const char* text = getenv("SOURCE_DATE_EPOCH");
    char* end = NULL;
    long long epoch = text ? strtoll(text, &end, 10) : -1;
    if (!text || !*text || *end || epoch < 0) {
        if (text && *text) fprintf(stderr, "fixed_clock: SOURCE_DATE_EPOCH is not a number of seconds: %s\n", text);
        execvp(argv[1], argv + 1);
        fprintf(stderr, "fixed_clock: cannot run %s: %s\n", argv[1], strerror(errno));
        return 127;
    }
    setenv("TZ", "UTC0", 1);

    pid_t child = fork();
    if (child < 0) {
        perror("fixed_clock: fork");
        return 127;
    }
    if (child == 0) {
        /* Where tracing is not allowed the command still runs, with its real clock: the
         * build goes on, and the comparison of two builds shows the difference. */
        if (ptrace(PTRACE_TRACEME, 0, 0, 0) != 0)
            fprintf(stderr, "fixed_clock: cannot trace %s (%s): its clock is not fixed\n", argv[1], strerror(errno));
        else
            raise(SIGSTOP);
        execvp(argv[1], argv + 1);
        fprintf(stderr, "fixed_clock: cannot run %s: %s\n", argv[1], strerror(errno));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 127;
    if (!WIFSTOPPED(status)) /* not traced: it ran to its end */
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    /* Threads and children are traced too; the tracee dies with us. */
    ptrace(PTRACE_SETOPTIONS, child, 0,
           (void*)(long)(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
                         PTRACE_O_TRACEVFORK));
    ptrace(PTRACE_SYSCALL, child, 0, 0);

    /* Each traced thread stops twice per system call, at its entry and at its exit; the
     * register orig_rax names the call at both, and rax is -ENOSYS at the entry. */
    int result = 127;
    for (;;) {
        pid_t pid = waitpid(-1, &status, __WALL);
        if (pid < 0) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (pid == child) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            continue;
        }
        if (!WIFSTOPPED(status)) continue;
        int signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            struct user_regs_struct regs;
            if (ptrace(PTRACE_GETREGS, pid, 0, &regs) == 0 && (long long)regs.rax != -ENOSYS) FixAnswer(pid, epoch);
        } else if (WSTOPSIG(status) != SIGTRAP && status >> 16 == 0) {
            signal = WSTOPSIG(status); /* a real signal: handed on */
            if (signal == SIGSTOP && pid != child) signal = 0; /* a new thread's first stop */
        }
        ptrace(PTRACE_SYSCALL, pid, 0, (void*)(long)signal);
    }
    return result;
}
