/* The EPANET engine that epanet-js ships (EpanetEngine.wasm), translated to C
 * by wasm2c and compiled natively, run on one .inp file the way
 * epanet-js runs it: create a project, open, solve the hydraulics,
 * close. This file is the host the translated module imports from (the few
 * file, clock and heap calls that the JavaScript glue of epanet-js provides
 * in the browser or in node), on the real file system.
 *
 *   epanet_native NETWORK.inp REPORT.rpt OUTPUT.out
 *
 * Exit status 0 when every call returned 0; else the failing call and its
 * EPANET error code are printed. Built by netcalc_epanet_benchmark.py --translated,
 * a second column beside the solver built from source. */
#include "epanet.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

/* Every env import reaches the module's linear memory through this pointer, which main fills in
   after instantiation. */
struct Z_env_instance_t {
    wasm_rt_memory_t* memory;
};
struct Z_wasi_snapshot_preview1_instance_t {
    wasm_rt_memory_t* memory;
};

/* Turns a module address into a host pointer as an offset from the start of the linear memory. */
static u8* at(wasm_rt_memory_t* memory, u32 address) { return memory->data + address; }

/* memcpy reads the four bytes at any alignment, in host byte order. */
static u32 load32(wasm_rt_memory_t* memory, u32 address)
{
    u32 value;
    memcpy(&value, at(memory, address), sizeof value);
    return value;
}

static void store32(wasm_rt_memory_t* memory, u32 address, u32 value) { memcpy(at(memory, address), &value, sizeof value); }

static void store64(wasm_rt_memory_t* memory, u32 address, u64 value) { memcpy(at(memory, address), &value, sizeof value); }

/* Error numbers go back to the module negated (system calls) or as WASI
 * codes; the module only tests them for being nonzero. */
static u32 failed(void) { return (u32)-errno; }

/* dirfd is ignored, so a relative path resolves against this process's working directory. The
   module's flags go to the host's open unchanged. */
u32 Z_envZ___syscall_openat(struct Z_env_instance_t* env, u32 dirfd, u32 path, u32 flags, u32 varargs)
{
    (void)dirfd;
    /* Following open's variadic convention, a mode word is only read from varargs when O_CREAT is
       set. */
    const mode_t mode = (flags & O_CREAT) ? (mode_t)load32(env->memory, varargs) : 0;
    const int fd = open((const char*)at(env->memory, path), (int)flags, mode);
    return fd < 0 ? failed() : (u32)fd;
}

/* Every fcntl command is reported as done without doing anything. */
u32 Z_envZ___syscall_fcntl64(struct Z_env_instance_t* env, u32 fd, u32 cmd, u32 varargs)
{
    (void)env, (void)fd, (void)cmd, (void)varargs;
    return 0;
}

/* Every descriptor is reported as not being a terminal. */
u32 Z_envZ___syscall_ioctl(struct Z_env_instance_t* env, u32 fd, u32 request, u32 varargs)
{
    (void)env, (void)fd, (void)request, (void)varargs;
    return (u32)-ENOTTY;
}

/* Done with dup2, so the flags are dropped; on success the target descriptor is returned. */
u32 Z_envZ___syscall_dup3(struct Z_env_instance_t* env, u32 fd, u32 to, u32 flags)
{
    (void)env, (void)flags;
    return dup2((int)fd, (int)to) < 0 ? failed() : to;
}

/* dirfd and flags are ignored, so every path goes to unlink. */
u32 Z_envZ___syscall_unlinkat(struct Z_env_instance_t* env, u32 dirfd, u32 path, u32 flags)
{
    (void)dirfd, (void)flags;
    return unlink((const char*)at(env->memory, path)) < 0 ? failed() : 0;
}

u32 Z_envZ___syscall_rmdir(struct Z_env_instance_t* env, u32 path)
{
    return rmdir((const char*)at(env->memory, path)) < 0 ? failed() : 0;
}

void Z_envZ__abort_js(struct Z_env_instance_t* env)
{
    (void)env;
    abort();
}

/* There is nothing to keep alive, since the run ends when main returns. */
void Z_envZ__emscripten_runtime_keepalive_clear(struct Z_env_instance_t* env) { (void)env; }

/* Writes the nine int fields in struct tm order at 4-byte steps, so tm_mon lands at tm+16 and
   tm_isdst at tm+32. */
void Z_envZ__localtime_js(struct Z_env_instance_t* env, u64 seconds, u32 tm)
{
    const time_t when = (time_t)seconds;
    struct tm local;
    localtime_r(&when, &local);
    const int fields[9] = {local.tm_sec,  local.tm_min,  local.tm_hour, local.tm_mday, local.tm_mon,
                           local.tm_year, local.tm_wday, local.tm_yday, local.tm_isdst};
    for (int k = 0; k < 9; ++k)
        store32(env->memory, tm + 4 * (u32)k, (u32)fields[k]);
    /* The UTC offset in seconds comes after the nine fields, at offset 36. */
    store32(env->memory, tm + 36, (u32)local.tm_gmtoff);
}

/* No timer is armed; success is still reported. */
u32 Z_envZ__setitimer_js(struct Z_env_instance_t* env, u32 which, f64 milliseconds)
{
    (void)env, (void)which, (void)milliseconds;
    return 0;
}

/* Reports a zero offset and no daylight saving. Each name is copied with its terminator, which is
   why 4 bytes are copied. */
void Z_envZ__tzset_js(struct Z_env_instance_t* env, u32 timezone, u32 daylight, u32 standardName, u32 summerName)
{
    store32(env->memory, timezone, 0);
    store32(env->memory, daylight, 0);
    memcpy(at(env->memory, standardName), "UTC", 4);
    memcpy(at(env->memory, summerName), "UTC", 4);
}

/* Milliseconds since the epoch as a double; for example, tv_nsec 500000000 adds 500.0. */
f64 Z_envZ_emscripten_date_now(struct Z_env_instance_t* env)
{
    (void)env;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (f64)now.tv_sec * 1000.0 + (f64)now.tv_nsec / 1e6;
}

/* Rounds the requested byte size up to 64 KiB pages, so 70000 bytes gives (70000+65535)/65536 = 2
   pages. Returns 1 when the memory is already that large or growing succeeds, and 0 when the grow
   call returns -1. */
u32 Z_envZ_emscripten_resize_heap(struct Z_env_instance_t* env, u32 requested)
{
    const u64 pages = ((u64)requested + 65535) / 65536;
    if (pages <= env->memory->pages)
        return 1;
    return wasm_rt_grow_memory(env->memory, (u32)(pages - env->memory->pages)) != (u32)-1;
}

/* Clock id 0 reads the real-time clock and any other id the monotonic one; the precision is
   ignored. */
u32 Z_wasi_snapshot_preview1Z_clock_time_get(struct Z_wasi_snapshot_preview1_instance_t* wasi, u32 clock, u64 precision,
                                             u32 result)
{
    (void)precision;
    struct timespec now;
    clock_gettime(clock == 0 ? CLOCK_REALTIME : CLOCK_MONOTONIC, &now);
    store64(wasi->memory, result, (u64)now.tv_sec * 1000000000u + (u64)now.tv_nsec);
    return 0;
}

/* WASI calls return errno positive, unlike the negated values of the env system calls. */
u32 Z_wasi_snapshot_preview1Z_fd_close(struct Z_wasi_snapshot_preview1_instance_t* wasi, u32 fd)
{
    (void)wasi;
    return close((int)fd) < 0 ? (u32)errno : 0;
}

/* WASI scatter and gather lists: {u32 buffer, u32 length} each. */
static u32 transfer(wasm_rt_memory_t* memory, u32 fd, u32 list, u32 count, u32 done, int writing)
{
    /* Lists longer than 64 entries are cut to their first 64, and done then counts only those. */
    struct iovec parts[64];
    if (count > 64)
        count = 64;
    for (u32 k = 0; k < count; ++k) {
        /* Each entry takes 8 bytes, with the buffer address at +0 and the length at +4, so entry 2
           starts at list+16. */
        parts[k].iov_base = at(memory, load32(memory, list + 8 * k));
        parts[k].iov_len = load32(memory, list + 8 * k + 4);
    }
    /* One readv or writev call, so a short transfer is reported through done rather than retried. */
    const ssize_t moved = writing ? writev((int)fd, parts, (int)count) : readv((int)fd, parts, (int)count);
    if (moved < 0)
        return (u32)errno;
    store32(memory, done, (u32)moved);
    return 0;
}

u32 Z_wasi_snapshot_preview1Z_fd_read(struct Z_wasi_snapshot_preview1_instance_t* wasi, u32 fd, u32 list, u32 count,
                                      u32 done)
{
    return transfer(wasi->memory, fd, list, count, done, 0);
}

u32 Z_wasi_snapshot_preview1Z_fd_write(struct Z_wasi_snapshot_preview1_instance_t* wasi, u32 fd, u32 list, u32 count,
                                       u32 done)
{
    return transfer(wasi->memory, fd, list, count, done, 1);
}

/* whence passes through to lseek unchanged. The u64 offset is cast to off_t, so a negative offset
   arrives as its two's complement. */
u32 Z_wasi_snapshot_preview1Z_fd_seek(struct Z_wasi_snapshot_preview1_instance_t* wasi, u32 fd, u64 offset, u32 whence,
                                      u32 result)
{
    const off_t position = lseek((int)fd, (off_t)offset, (int)whence);
    if (position < 0)
        return (u32)errno;
    store64(wasi->memory, result, (u64)position);
    return 0;
}

void Z_wasi_snapshot_preview1Z_proc_exit(struct Z_wasi_snapshot_preview1_instance_t* wasi, u32 code)
{
    (void)wasi;
    exit((int)code);
}

/* A copy of a C string in the module's memory. */
static u32 moduleString(Z_epanet_instance_t* module, const char* text)
{
    /* The length includes the terminating zero. */
    const u32 length = (u32)strlen(text) + 1;
    /* The copy lives in the module's own heap so that EPANET can read it; it is never freed. */
    const u32 address = Z_epanetZ_malloc(module, length);
    memcpy(at(&module->w2c_memory, address), text, length);
    return address;
}

/* Unlike epanet_solve, every nonzero code counts as a failure here, warnings included. */
static int check(const char* call, u32 code)
{
    if (code != 0)
        fprintf(stderr, "epanet_native: %s returned EPANET error %u\n", call, code);
    return code != 0;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fputs("usage: epanet_native NETWORK.inp REPORT.rpt OUTPUT.out\n", stderr);
        return 2;
    }
    /* Static storage starts zeroed, so env.memory and wasi.memory stay null until they are set
       below. */
    static Z_epanet_instance_t module;
    static struct Z_env_instance_t env;
    static struct Z_wasi_snapshot_preview1_instance_t wasi;
    wasm_rt_init();
    Z_epanet_init_module();
    Z_epanet_instantiate(&module, &env, &wasi);
    /* Must come before the constructors run and before any export is called, since each import
       reads memory through these pointers. */
    env.memory = wasi.memory = Z_epanetZ_memory(&module);
    Z_epanetZ___wasm_call_ctors(&module);

    /* A 4-byte cell in module memory where EN_createproject writes the project handle, read back
       below. */
    const u32 handle = Z_epanetZ_malloc(&module, 4);
    if (check("EN_createproject", Z_epanetZ_EN_createproject(&module, handle)))
        return 1;
    const u32 project = load32(&module.w2c_memory, handle);
    const u32 inp = moduleString(&module, argv[1]), rpt = moduleString(&module, argv[2]),
              out = moduleString(&module, argv[3]), title = moduleString(&module, "");
    (void)title;
    /* || stops at the first failing call, so EN_close is skipped after a failed EN_open or
       EN_solveH. */
    if (check("EN_open", Z_epanetZ_EN_open(&module, project, inp, rpt, out)) ||
        check("EN_solveH", Z_epanetZ_EN_solveH(&module, project)) || check("EN_close", Z_epanetZ_EN_close(&module, project)))
        return 1;
    return 0;
}
