#!/usr/bin/python3
"""Drives the real program through AT-SPI alone, as a screen reader would.

Usage: tools/atspi_check.py build/src/lekto some.pdf
Needs Debian's at-spi2-core, python3-pyatspi, dbus-x11, xvfb and xdotool. Everything runs in a
private display, session bus and home, and every process it starts is stopped by its PID.
Checks: the tree stays whole and the program idle with thumbnails, search results and the split
view open; each drawing tool chosen through its action draws; the text tool opens its editor and
saves; settings chosen through their actions are written to Lekto.ini.
"""
import configparser, glob, json, os, subprocess, sys, tempfile, time

home = tempfile.mkdtemp(prefix='lekto-atspi-')
env = dict(os.environ, DISPLAY=':93', HOME=home, XDG_CONFIG_HOME=home + '/.config',
           XDG_DATA_HOME=home + '/.local/share', XDG_CACHE_HOME=home + '/.cache',
           XDG_RUNTIME_DIR=home + '/run', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
           QT_ACCESSIBILITY='1')
os.makedirs(env['XDG_RUNTIME_DIR'], mode=0o700)
started = []


def start(*command):
    p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(p)
    return p


start('Xvfb', ':93', '-screen', '0', '1600x1000x24')
time.sleep(1)
for line in subprocess.run(['dbus-launch', '--sh-syntax'], env=env, capture_output=True,
                           text=True).stdout.splitlines():
    key, _, value = line.partition('=')
    if key in ('DBUS_SESSION_BUS_ADDRESS', 'DBUS_SESSION_BUS_PID'):
        env[key] = value.strip("';")
os.environ.update(env)
start('/usr/libexec/at-spi-bus-launcher', '--launch-immediately')
time.sleep(1)

import pyatspi  # noqa: E402 (the bus must be there first)
from gi.repository import Atspi  # noqa: E402

Atspi.set_timeout(5000, 5000)
failures = []


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what)
    if not ok:
        failures.append(what)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and (child.name or '').lower() == 'lekto':
            return child
    return None


def walk(node, out):
    out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)
    return out


def find(name, roles=None):
    for node in walk(app(), []):
        if node.name == name and (roles is None or node.getRoleName() in roles) and \
                node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    raise LookupError(name)


def act(name, roles=None):
    node = find(name, roles)
    try:
        node.queryAction().doAction(0)
    except Exception:
        pass  # a modal dialog answers once it closes
    time.sleep(0.5)
    return node


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def cpu_ticks(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])


def idle(pid):
    before = cpu_ticks(pid)
    time.sleep(3)
    return cpu_ticks(pid) - before < 30  # under a tenth of a core


def pick(path):
    act('选择文档', ('push button',))
    dialog = find('选择文档', ('dialog',))
    field = [n for n in walk(dialog, []) if n.getRoleName() == 'text' and
             n.getState().contains(pyatspi.STATE_FOCUSED)][0]
    field.queryEditableText().setTextContents(path)
    act('打开(O)', ('push button',))
    time.sleep(2)


def drag(x, y, dx, dy):
    run = lambda *a: subprocess.run(['xdotool', *map(str, a)], env=env, check=True)
    run('mousemove', x, y)
    run('mousedown', 1)
    for i in range(1, 9):
        run('mousemove', x + i * dx // 8, y + i * dy // 8)
        time.sleep(0.05)
    run('mouseup', 1)
    time.sleep(2)


def strokes():
    files = glob.glob(home + '/Documents/Lekto/notes/*.json')
    if not files:
        return []
    with open(files[0]) as f:
        return [s for page in json.load(f)['strokes'].values() for s in page]


try:
    lekto = start(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    time.sleep(8)
    markdown = home + '/note.md'
    with open(markdown, 'w') as f:
        f.write('# Note\n\nSome *text*.\n')

    for panel in ('缩略图', '搜索'):
        act(panel, ('push button',))
        if panel == '搜索':
            field = find('搜索 PDF 内容', ('text',))
            field.queryEditableText().setTextContents('the')
            field.queryComponent().grabFocus()
            pyatspi.Registry.generateKeyboardEvent(36, None, pyatspi.KEY_PRESSRELEASE)
            time.sleep(5)
        before = len(walk(app(), []))
        act('分屏', ('check box',))
        if panel == '缩略图':
            pick(markdown)
        check(idle(lekto.pid), panel + ' and the split view open: the program is idle')
        after = len(walk(app(), []))
        check(after >= before, '%s and the split view open: the tree stays whole (%d nodes, %d '
              'before)' % (panel, after, before))
        act('分屏', ('check box',))

    # On the page, right of the open search panel.
    box = find('搜索结果', ('list',)).queryComponent().getExtents(0)
    x, y = box.x + box.width + 200, box.y + 100
    for n, tool in enumerate(('钢笔', '马克笔', '形状')):
        check(checked(act(tool, ('check box',))), tool + ' is chosen by its action')
        drag(x, y + 40 * n, 150, 20)
        check(len(strokes()) == n + 1, tool + ' draws')
    act('橡皮擦', ('check box',))
    drag(x - 10, y + 5, 200, 0)
    check(len(strokes()) == 2, '橡皮擦 erases the stroke it crosses')
    act('文本', ('check box',))
    subprocess.run(['xdotool', 'mousemove', str(x), str(y + 200), 'click', '1'], env=env)
    time.sleep(1)
    find('输入文字', ('text',)).queryEditableText().setTextContents('AT-SPI')
    act('确定文字', ('push button',))
    time.sleep(2)
    check('"AT-SPI"' in json.dumps(strokes()), 'the text editor opens and saves')

    act('主页', ('page tab',))
    act('设置', ('push button',))
    for name in ('深色', 'English', '打开最后阅读的文档', '双页', '无动画', '#42A5F5', '5页',
                 '256 MiB'):
        check(checked(act(name, ('check box', 'radio button'))), name + ' is chosen')
    act('保存设置', ('push button',))
    time.sleep(1)
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(home + '/.config/Lekto/Lekto.ini')
    saved = dict(ini['settings']) if ini.has_section('settings') else {}
    for key, value in (('theme', 'dark'), ('language', 'en'), ('startupaction', 'lastDocument'),
                       ('defaultreadingmode', 'double'), ('pageturnanimation', 'none'),
                       ('annotationcolor', '#42a5f5'), ('preloadpages', '5'),
                       ('pagecachemib', '256')):
        check(saved.get(key) == value, 'Lekto.ini has %s=%s' % (key, value))
finally:
    for p in reversed(started):
        p.terminate()
        p.wait()
    if 'DBUS_SESSION_BUS_PID' in env:
        os.kill(int(env['DBUS_SESSION_BUS_PID']), 15)

print('%d failed' % len(failures) if failures else 'all passed', '(home: %s)' % home)
sys.exit(1 if failures else 0)
