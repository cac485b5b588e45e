# Lekto: `make run` starts the program, `make test` runs every test.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# ccache, where the machine has it, makes rebuilds in several checkouts cheap.
CMAKE_FLAGS ?= $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)
FUZZ_SECONDS ?= 300

PREFIX ?= /usr/local

.PHONY: all deps configure build install package run test screenshots bench bench-gui asan-test fuzz format format-check tidy

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEKTO_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

# DESTDIR, when set, is put in front of every installed path (staged installs, packaging).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of what `make install` installs, under /usr: $(BUILD)/lekto_*.deb.
package: build
	cd $(BUILD) && cpack -G DEB

run: build
	$(BUILD)/src/lekto

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tools/lekto-screenshots $(BUILD)/screenshots

# The PDF engine against mutool and pdftotext on two long documents (a few minutes; QUICK=1 for
# one run of each figure).
bench: build
	$(BUILD)/tools/lekto-pdf bench $(if $(QUICK),--quick,) $(CURDIR)/../shared/corpus/real/pgfmanual.pdf $(CURDIR)/../shared/corpus/real/source2e.pdf

# Lekto against the MuPDF viewer and zathura in real windows under Xvfb: start, End, zoom and
# memory, interleaved, medians of three rounds (QUICK=1: one); installs the two peers first.
bench-gui: build
	python3 bench/gui_bench.py --lekto $(BUILD)/src/lekto --corpus $(CURDIR)/../shared/corpus/real $(if $(QUICK),--rounds 1,)

# The engine and archive tests once more under AddressSanitizer and UBSan.
asan-test: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEKTO_ASAN=ON >/dev/null
	@cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j2 -R '^(Pdf|Archive)'

# The archive reader under libFuzzer with ASan and UBSan (clang), seeded from the test fixtures;
# new inputs collect in $(FUZZ_BUILD)/corpus, findings in $(FUZZ_BUILD)/findings.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLEKTO_FUZZ=ON -DLEKTO_ASAN=ON -DLEKTO_BUILD_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
	@cmake --build $(FUZZ_BUILD) -j2 --target lekto_archive_fuzzer
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(FUZZ_BUILD)/fuzz/lekto_archive_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=65536 \
	  -dict=fuzz/archive.dict -artifact_prefix=$(FUZZ_BUILD)/findings/ \
	  $(FUZZ_BUILD)/corpus tests/data/archives

format:
	@find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

format-check:
	@scripts/check-format

# The checks of .clang-tidy over our sources (slow: several minutes on two cores).
tidy: build
	run-clang-tidy -quiet -p $(BUILD) '$(CURDIR)/(src|tools)/'
