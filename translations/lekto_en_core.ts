<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AlertDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ArchiveSaver</name>
    <message>
        <source>批注保存失败：%1</source>
        <translation>Could not save the annotations: %1</translation>
    </message>
    <message>
        <source>原批注文件无法读取（%1），已另存为: %2</source>
        <translation>The old annotation file could not be read (%1); it was kept as: %2</translation>
    </message>
</context>
<context>
    <name>BookCard</name>
    <message>
        <source>找不到文件</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>在文件夹中显示</source>
        <translation>Show in folder</translation>
    </message>
    <message>
        <source>从书架移除</source>
        <translation>Remove from shelf</translation>
    </message>
</context>
<context>
    <name>BookImporter</name>
    <message>
        <source>添加成功</source>
        <translation>Added</translation>
    </message>
</context>
<context>
    <name>BookOpener</name>
    <message>
        <source>选择 PDF 文件</source>
        <translation>Choose a PDF file</translation>
    </message>
</context>
<context>
    <name>BookshelfWidget</name>
    <message>
        <source>或将 PDF 文件拖放到这里</source>
        <translation>or drop PDF files here</translation>
    </message>
    <message>
        <source>书架为空，点击右上角添加书籍</source>
        <translation>Your shelf is empty. Click Add at the top right to add books</translation>
    </message>
    <message>
        <source>从书架移除</source>
        <translation>Remove from shelf</translation>
    </message>
    <message>
        <source>从书架移除《%1》？文件和批注仍保留在磁盘上。</source>
        <translation>Remove “%1” from the shelf? The file and its annotations stay on disk.</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>不支持的文件格式</source>
        <translation>Unsupported file format</translation>
    </message>
    <message>
        <source>只支持 PDF 文件格式。</source>
        <translation>Only PDF files are supported.</translation>
    </message>
</context>
<context>
    <name>CarefulFile</name>
    <message>
        <source>磁盘已满</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>ChatStream</name>
    <message>
        <source>连接被拒绝</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>找不到服务器</source>
        <translation>Server not found</translation>
    </message>
    <message>
        <source>连接被服务器中断</source>
        <translation>The server closed the connection</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>安全连接失败</source>
        <translation>The secure connection failed</translation>
    </message>
    <message>
        <source>网络错误（%1）</source>
        <translation>Network error (%1)</translation>
    </message>
    <message>
        <source>%1 秒内没有收到回复</source>
        <translation>No reply within %1 seconds</translation>
    </message>
    <message>
        <source>回复过大</source>
        <translation>The reply is too large</translation>
    </message>
    <message>
        <source>回复不是有效的 UTF-8 文本</source>
        <translation>The reply is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>无法读取回复</source>
        <translation>Cannot read the reply</translation>
    </message>
    <message>
        <source>回复不完整，连接提前结束</source>
        <translation>The reply is incomplete; the connection ended early</translation>
    </message>
    <message>
        <source>回复中没有内容</source>
        <translation>The reply has no content</translation>
    </message>
    <message>
        <source>回复超时：%1 秒内没有收完</source>
        <translation>Reply timed out: not complete within %1 seconds</translation>
    </message>
</context>
<context>
    <name>ChatCompletionClient</name>
    <message>
        <source>未设置接口地址，请在设置的“AI 助手”中填写</source>
        <translation>No API address is set; enter one under “AI assistant” in the settings</translation>
    </message>
    <message>
        <source>接口地址无效，应以 https:// 开头</source>
        <translation>The API address is not valid; it should start with https://</translation>
    </message>
</context>
<context>
    <name>ChatSettingsSection</name>
    <message>
        <source>接口地址</source>
        <translation>API address</translation>
    </message>
    <message>
        <source>模型</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>API 密钥</source>
        <translation>API key</translation>
    </message>
    <message>
        <source>最大回复长度</source>
        <translation>Maximum reply length</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存在系统钥匙串中</source>
        <translation>Stored in the system keychain</translation>
    </message>
    <message>
        <source>保存 AI 助手设置</source>
        <translation>Save AI assistant settings</translation>
    </message>
    <message>
        <source>兼容 OpenAI 接口的对话服务；API 密钥只保存在系统钥匙串中</source>
        <translation>A chat service compatible with the OpenAI API; the API key is stored only in the system keychain</translation>
    </message>
    <message>
        <source>已保存</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>API 密钥未保存：%1</source>
        <translation>API key not saved: %1</translation>
    </message>
    <message>
        <source>正在测试…</source>
        <translation>Testing…</translation>
    </message>
    <message>
        <source>连接成功：%1</source>
        <translation>Connected: %1</translation>
    </message>
    <message>
        <source>连接失败：%1</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>回复时限</source>
        <translation>Reply time limit</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>API 密钥不在系统钥匙串中：%1</source>
        <translation>The API key is not in the system keychain: %1</translation>
    </message>
    <message>
        <source>API 密钥未保存：%1；%2</source>
        <translation>API key not saved: %1; %2</translation>
    </message>
</context>
<context>
    <name>ClipboardPage</name>
    <message>
        <source>剪贴板历史记录</source>
        <translation>Clipboard history</translation>
    </message>
    <message>
        <source>剪切板为空</source>
        <translation>The clipboard is empty</translation>
    </message>
    <message>
        <source>无法读取剪贴板历史</source>
        <translation>Cannot read the clipboard history</translation>
    </message>
</context>
<context>
    <name>CredentialedRequests</name>
    <message>
        <source>地址使用 http，密钥会以明文传输；请改用 https</source>
        <translation>The address uses http, so the key would cross the network in the clear; use https instead</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>同步</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>我的文件</source>
        <translation>My files</translation>
    </message>
    <message>
        <source>排序方式</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>%1，升序</source>
        <translation>%1, ascending</translation>
    </message>
    <message>
        <source>%1，降序</source>
        <translation>%1, descending</translation>
    </message>
</context>
<context>
    <name>DashboardViewModel</name>
    <message>
        <source>书架数据无法读取，原内容已保存为 %1</source>
        <translation>The shelf data could not be read; its contents were saved as %1</translation>
    </message>
    <message>
        <source>书架数据无法读取，原内容仍在 %1</source>
        <translation>The shelf data could not be read; its contents are still in %1</translation>
    </message>
    <message>
        <source>无法保存书架：%1</source>
        <translation>Could not save the shelf: %1</translation>
    </message>
</context>
<context>
    <name>DocumentAnnotations</name>
    <message>
        <source>无法读取批注文件，本次不显示也不保存批注（原文件未改动）: %1</source>
        <translation>Cannot read the annotation file; annotations are neither shown nor saved this time (the file is left unchanged): %1</translation>
    </message>
    <message>
        <source>同步冲突副本无法读取，未合并，两个文件均已保留: %1</source>
        <translation>A sync conflict copy could not be read and was not merged; both files were kept: %1</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>不支持的语言</source>
        <translation>Language not supported</translation>
    </message>
    <message>
        <source>暂不支持该服务</source>
        <translation>This service is not supported yet</translation>
    </message>
    <message>
        <source>服务报错</source>
        <translation>The service reported an error</translation>
    </message>
    <message>
        <source>结果为空</source>
        <translation>Empty result</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>无法连接服务器</source>
        <translation>Cannot connect to the server</translation>
    </message>
    <message>
        <source>代理设置有误</source>
        <translation>The proxy settings are wrong</translation>
    </message>
    <message>
        <source>服务地址有误</source>
        <translation>The service address is wrong</translation>
    </message>
    <message>
        <source>回复无法识别</source>
        <translation>The reply was not understood</translation>
    </message>
    <message>
        <source>网络错误</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>回复过大</source>
        <translation>The reply is too large</translation>
    </message>
</context>
<context>
    <name>FileUtils</name>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>返回翻译</source>
        <translation>Back to translation</translation>
    </message>
    <message>
        <source>剪贴板历史</source>
        <translation>Clipboard history</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>Translation</translation>
    </message>
</context>
<context>
    <name>ImportFeedback</name>
    <message>
        <source>添加失败</source>
        <translation>Could not add</translation>
    </message>
    <message>
        <source>《%1》已经存在于书架中。</source>
        <translation>“%1” is already on the shelf.</translation>
    </message>
    <message>
        <source>无法读取文件: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>不是 PDF 文件: %1</source>
        <translation>Not a PDF file: %1</translation>
    </message>
</context>
<context>
    <name>InstanceChannel</name>
    <message>
        <source>另一次启动交来的 %1 项未打开：不是文件，或超过 %2 项</source>
        <translation>%1 entries handed over by another start were not opened: they are not files, or there were more than %2</translation>
    </message>
</context>
<context>
    <name>Keychain</name>
    <message>
        <source>无法写入系统钥匙串</source>
        <translation>Cannot write to the system keychain</translation>
    </message>
    <message>
        <source>系统钥匙串没有响应</source>
        <translation>The system keychain does not respond</translation>
    </message>
    <message>
        <source>本次运行中仍会使用，退出程序后将被遗忘</source>
        <translation>it is used while the program runs and forgotten when it exits</translation>
    </message>
</context>
<context>
    <name>Languages</name>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>Traditional Chinese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>法语</source>
        <translation>French</translation>
    </message>
    <message>
        <source>西班牙语</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>俄语</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>德语</source>
        <translation>German</translation>
    </message>
    <message>
        <source>意大利语</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>土耳其语</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>葡萄牙语</source>
        <translation>Portuguese</translation>
    </message>
    <message>
        <source>越南语</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>印度尼西亚语</source>
        <translation>Indonesian</translation>
    </message>
    <message>
        <source>泰语</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>马来语</source>
        <translation>Malay</translation>
    </message>
    <message>
        <source>阿拉伯语</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>印地语</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>蒙古语</source>
        <translation>Mongolian</translation>
    </message>
    <message>
        <source>高棉语</source>
        <translation>Khmer</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>Cantonese</translation>
    </message>
    <message>
        <source>印尼语</source>
        <translation>Indonesian (Bahasa)</translation>
    </message>
    <message>
        <source>蒙古语(西里尔)</source>
        <translation>Mongolian (Cyrillic)</translation>
    </message>
    <message>
        <source>文言文</source>
        <translation>Classical Chinese</translation>
    </message>
    <message>
        <source>希腊语</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>荷兰语</source>
        <translation>Dutch</translation>
    </message>
    <message>
        <source>波兰语</source>
        <translation>Polish</translation>
    </message>
    <message>
        <source>保加利亚语</source>
        <translation>Bulgarian</translation>
    </message>
    <message>
        <source>爱沙尼亚语</source>
        <translation>Estonian</translation>
    </message>
    <message>
        <source>丹麦语</source>
        <translation>Danish</translation>
    </message>
    <message>
        <source>芬兰语</source>
        <translation>Finnish</translation>
    </message>
    <message>
        <source>捷克语</source>
        <translation>Czech</translation>
    </message>
    <message>
        <source>罗马尼亚语</source>
        <translation>Romanian</translation>
    </message>
    <message>
        <source>斯洛文尼亚语</source>
        <translation>Slovenian</translation>
    </message>
    <message>
        <source>瑞典语</source>
        <translation>Swedish</translation>
    </message>
    <message>
        <source>匈牙利语</source>
        <translation>Hungarian</translation>
    </message>
    <message>
        <source>立陶宛语</source>
        <translation>Lithuanian</translation>
    </message>
    <message>
        <source>拉脱维亚语</source>
        <translation>Latvian</translation>
    </message>
    <message>
        <source>挪威语</source>
        <translation>Norwegian</translation>
    </message>
    <message>
        <source>斯洛伐克语</source>
        <translation>Slovak</translation>
    </message>
    <message>
        <source>乌克兰语</source>
        <translation>Ukrainian</translation>
    </message>
    <message>
        <source>南非荷兰语</source>
        <translation>Afrikaans</translation>
    </message>
    <message>
        <source>阿姆哈拉语</source>
        <translation>Amharic</translation>
    </message>
    <message>
        <source>阿塞拜疆语</source>
        <translation>Azerbaijani</translation>
    </message>
    <message>
        <source>白俄罗斯语</source>
        <translation>Belarusian</translation>
    </message>
    <message>
        <source>孟加拉语</source>
        <translation>Bengali</translation>
    </message>
    <message>
        <source>波斯尼亚语</source>
        <translation>Bosnian</translation>
    </message>
    <message>
        <source>加泰隆语</source>
        <translation>Catalan</translation>
    </message>
    <message>
        <source>宿务语</source>
        <translation>Cebuano</translation>
    </message>
    <message>
        <source>科西嘉语</source>
        <translation>Corsican</translation>
    </message>
    <message>
        <source>威尔士语</source>
        <translation>Welsh</translation>
    </message>
    <message>
        <source>世界语</source>
        <translation>Esperanto</translation>
    </message>
    <message>
        <source>巴斯克语</source>
        <translation>Basque</translation>
    </message>
    <message>
        <source>波斯语</source>
        <translation>Persian</translation>
    </message>
    <message>
        <source>斐济语</source>
        <translation>Fijian</translation>
    </message>
    <message>
        <source>弗里西语</source>
        <translation>Frisian</translation>
    </message>
    <message>
        <source>爱尔兰语</source>
        <translation>Irish</translation>
    </message>
    <message>
        <source>苏格兰盖尔语</source>
        <translation>Scottish Gaelic</translation>
    </message>
    <message>
        <source>加利西亚语</source>
        <translation>Galician</translation>
    </message>
    <message>
        <source>古吉拉特语</source>
        <translation>Gujarati</translation>
    </message>
    <message>
        <source>豪萨语</source>
        <translation>Hausa</translation>
    </message>
    <message>
        <source>夏威夷语</source>
        <translation>Hawaiian</translation>
    </message>
    <message>
        <source>希伯来语</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>克罗地亚语</source>
        <translation>Croatian</translation>
    </message>
    <message>
        <source>海地克里奥尔语</source>
        <translation>Haitian Creole</translation>
    </message>
    <message>
        <source>亚美尼亚语</source>
        <translation>Armenian</translation>
    </message>
    <message>
        <source>伊博语</source>
        <translation>Igbo</translation>
    </message>
    <message>
        <source>冰岛语</source>
        <translation>Icelandic</translation>
    </message>
    <message>
        <source>爪哇语</source>
        <translation>Javanese</translation>
    </message>
    <message>
        <source>格鲁吉亚语</source>
        <translation>Georgian</translation>
    </message>
    <message>
        <source>哈萨克语</source>
        <translation>Kazakh</translation>
    </message>
    <message>
        <source>卡纳达语</source>
        <translation>Kannada</translation>
    </message>
    <message>
        <source>库尔德语</source>
        <translation>Kurdish</translation>
    </message>
    <message>
        <source>柯尔克孜语</source>
        <translation>Kyrgyz</translation>
    </message>
    <message>
        <source>拉丁语</source>
        <translation>Latin</translation>
    </message>
    <message>
        <source>卢森堡语</source>
        <translation>Luxembourgish</translation>
    </message>
    <message>
        <source>老挝语</source>
        <translation>Lao</translation>
    </message>
    <message>
        <source>马尔加什语</source>
        <translation>Malagasy</translation>
    </message>
    <message>
        <source>毛利语</source>
        <translation>Maori</translation>
    </message>
    <message>
        <source>马其顿语</source>
        <translation>Macedonian</translation>
    </message>
    <message>
        <source>马拉雅拉姆语</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>马拉地语</source>
        <translation>Marathi</translation>
    </message>
    <message>
        <source>马耳他语</source>
        <translation>Maltese</translation>
    </message>
    <message>
        <source>白苗语</source>
        <translation>Hmong Daw</translation>
    </message>
    <message>
        <source>缅甸语</source>
        <translation>Burmese</translation>
    </message>
    <message>
        <source>尼泊尔语</source>
        <translation>Nepali</translation>
    </message>
    <message>
        <source>齐切瓦语</source>
        <translation>Chichewa</translation>
    </message>
    <message>
        <source>克雷塔罗奥托米语</source>
        <translation>Querétaro Otomi</translation>
    </message>
    <message>
        <source>旁遮普语</source>
        <translation>Punjabi</translation>
    </message>
    <message>
        <source>普什图语</source>
        <translation>Pashto</translation>
    </message>
    <message>
        <source>信德语</source>
        <translation>Sindhi</translation>
    </message>
    <message>
        <source>僧伽罗语</source>
        <translation>Sinhala</translation>
    </message>
    <message>
        <source>萨摩亚语</source>
        <translation>Samoan</translation>
    </message>
    <message>
        <source>修纳语</source>
        <translation>Shona</translation>
    </message>
    <message>
        <source>索马里语</source>
        <translation>Somali</translation>
    </message>
    <message>
        <source>阿尔巴尼亚语</source>
        <translation>Albanian</translation>
    </message>
    <message>
        <source>塞尔维亚语(西里尔文)</source>
        <translation>Serbian (Cyrillic)</translation>
    </message>
    <message>
        <source>塞尔维亚语(拉丁文)</source>
        <translation>Serbian (Latin)</translation>
    </message>
    <message>
        <source>塞索托语</source>
        <translation>Sesotho</translation>
    </message>
    <message>
        <source>巽他语</source>
        <translation>Sundanese</translation>
    </message>
    <message>
        <source>斯瓦希里语</source>
        <translation>Swahili</translation>
    </message>
    <message>
        <source>泰米尔语</source>
        <translation>Tamil</translation>
    </message>
    <message>
        <source>泰卢固语</source>
        <translation>Telugu</translation>
    </message>
    <message>
        <source>塔吉克语</source>
        <translation>Tajik</translation>
    </message>
    <message>
        <source>菲律宾语</source>
        <translation>Filipino</translation>
    </message>
    <message>
        <source>克林贡语</source>
        <translation>Klingon</translation>
    </message>
    <message>
        <source>汤加语</source>
        <translation>Tongan</translation>
    </message>
    <message>
        <source>塔希提语</source>
        <translation>Tahitian</translation>
    </message>
    <message>
        <source>乌尔都语</source>
        <translation>Urdu</translation>
    </message>
    <message>
        <source>乌兹别克语</source>
        <translation>Uzbek</translation>
    </message>
    <message>
        <source>南非科萨语</source>
        <translation>Xhosa (South Africa)</translation>
    </message>
    <message>
        <source>意第绪语</source>
        <translation>Yiddish</translation>
    </message>
    <message>
        <source>约鲁巴语</source>
        <translation>Yoruba</translation>
    </message>
    <message>
        <source>尤卡坦玛雅语</source>
        <translation>Yucatec Maya</translation>
    </message>
    <message>
        <source>南非祖鲁语</source>
        <translation>Zulu (South Africa)</translation>
    </message>
    <message>
        <source>中文(香港繁体)</source>
        <translation>Chinese (Traditional, Hong Kong)</translation>
    </message>
    <message>
        <source>中文(台湾繁体)</source>
        <translation>Chinese (Traditional, Taiwan)</translation>
    </message>
    <message>
        <source>札那语</source>
        <translation>Tswana</translation>
    </message>
    <message>
        <source>伊努克提图特语</source>
        <translation>Inuktitut</translation>
    </message>
    <message>
        <source>希里莫图语</source>
        <translation>Hiri Motu</translation>
    </message>
    <message>
        <source>现代希腊语</source>
        <translation>Modern Greek</translation>
    </message>
    <message>
        <source>土库曼语</source>
        <translation>Turkmen</translation>
    </message>
    <message>
        <source>提格里尼亚语</source>
        <translation>Tigrinya</translation>
    </message>
    <message>
        <source>他加禄语</source>
        <translation>Tagalog</translation>
    </message>
    <message>
        <source>史瓦帝语</source>
        <translation>Swati</translation>
    </message>
    <message>
        <source>桑戈语</source>
        <translation>Sango</translation>
    </message>
    <message>
        <source>契维语</source>
        <translation>Twi</translation>
    </message>
    <message>
        <source>奇楚瓦语</source>
        <translation>Quechua</translation>
    </message>
    <message>
        <source>挪威布克莫尔语</source>
        <translation>Norwegian Bokmål</translation>
    </message>
    <message>
        <source>南恩德贝勒语</source>
        <translation>South Ndebele</translation>
    </message>
    <message>
        <source>马绍尔语</source>
        <translation>Marshallese</translation>
    </message>
    <message>
        <source>马拉亚拉姆语</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>马拉提语</source>
        <translation>Marathi (alternative name)</translation>
    </message>
    <message>
        <source>卢巴卡丹加语</source>
        <translation>Luba-Katanga</translation>
    </message>
    <message>
        <source>宽亚玛语</source>
        <translation>Kuanyama</translation>
    </message>
    <message>
        <source>坎纳达语</source>
        <translation>Kannada (alternative name)</translation>
    </message>
    <message>
        <source>基库尤语</source>
        <translation>Kikuyu</translation>
    </message>
    <message>
        <source>格陵兰语</source>
        <translation>Greenlandic</translation>
    </message>
    <message>
        <source>干达语</source>
        <translation>Ganda</translation>
    </message>
    <message>
        <source>刚果语</source>
        <translation>Kongo</translation>
    </message>
    <message>
        <source>恩敦加语</source>
        <translation>Ndonga</translation>
    </message>
    <message>
        <source>鞑靼语</source>
        <translation>Tatar</translation>
    </message>
    <message>
        <source>聪加语</source>
        <translation>Tsonga</translation>
    </message>
    <message>
        <source>楚瓦什语</source>
        <translation>Chuvash</translation>
    </message>
    <message>
        <source>比斯拉玛语</source>
        <translation>Bislama</translation>
    </message>
    <message>
        <source>北恩德贝勒语</source>
        <translation>North Ndebele</translation>
    </message>
    <message>
        <source>巴什基尔语</source>
        <translation>Bashkir</translation>
    </message>
    <message>
        <source>阿非利堪斯语</source>
        <translation>Afrikaans (alternative name)</translation>
    </message>
    <message>
        <source>阿布哈兹语</source>
        <translation>Abkhaz</translation>
    </message>
    <message>
        <source>奥塞梯语</source>
        <translation>Ossetian</translation>
    </message>
    <message>
        <source>埃维语</source>
        <translation>Ewe</translation>
    </message>
    <message>
        <source>艾马拉语</source>
        <translation>Aymara</translation>
    </message>
    <message>
        <source>中库尔德语</source>
        <translation>Central Kurdish</translation>
    </message>
    <message>
        <source>北库尔德语</source>
        <translation>Northern Kurdish</translation>
    </message>
    <message>
        <source>林加拉语</source>
        <translation>Lingala</translation>
    </message>
    <message>
        <source>北索托语</source>
        <translation>Northern Sotho</translation>
    </message>
    <message>
        <source>奥洛莫语</source>
        <translation>Oromo</translation>
    </message>
    <message>
        <source>绍纳语</source>
        <translation>Shona (alternative name)</translation>
    </message>
    <message>
        <source>塞尔维亚语</source>
        <translation>Serbian</translation>
    </message>
    <message>
        <source>科萨语</source>
        <translation>Xhosa</translation>
    </message>
    <message>
        <source>祖鲁语</source>
        <translation>Zulu</translation>
    </message>
    <message>
        <source>尼日利亚富拉语</source>
        <translation>Nigerian Fulfulde</translation>
    </message>
    <message>
        <source>坎巴语</source>
        <translation>Kamba</translation>
    </message>
    <message>
        <source>肯尼亚语</source>
        <translation>Luo</translation>
    </message>
    <message>
        <source>基尼阿万达语</source>
        <translation>Kinyarwanda</translation>
    </message>
    <message>
        <source>卢欧语</source>
        <translation>Umbundu</translation>
    </message>
    <message>
        <source>沃洛夫语</source>
        <translation>Wolof</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto detect</translation>
    </message>
    <message>
        <source>阿丘雅语</source>
        <translation>Achuar-Shiwiar</translation>
    </message>
    <message>
        <source>阿瓜鲁纳语</source>
        <translation>Aguaruna</translation>
    </message>
    <message>
        <source>阿卡瓦伊语</source>
        <translation>Akawaio</translation>
    </message>
    <message>
        <source>阿穆斯戈语</source>
        <translation>Guerrero Amuzgo</translation>
    </message>
    <message>
        <source>奥吉布瓦语</source>
        <translation>Ojibwa</translation>
    </message>
    <message>
        <source>奥罗莫语</source>
        <translation>Oromo</translation>
    </message>
    <message>
        <source>奥利亚语</source>
        <translation>Odia</translation>
    </message>
    <message>
        <source>奥赛梯语</source>
        <translation>Ossetian</translation>
    </message>
    <message>
        <source>阿雅安伊富高语</source>
        <translation>Keley-I Kallahan</translation>
    </message>
    <message>
        <source>阿卡特克语</source>
        <translation>Western Kanjobal</translation>
    </message>
    <message>
        <source>安蒂波洛伊富高语</source>
        <translation>Batad Ifugao</translation>
    </message>
    <message>
        <source>阿奇语</source>
        <translation>Achi</translation>
    </message>
    <message>
        <source>安拜语</source>
        <translation>Ambai</translation>
    </message>
    <message>
        <source>奥罗科语</source>
        <translation>Oroko</translation>
    </message>
    <message>
        <source>阿多拉语</source>
        <translation>Adhola</translation>
    </message>
    <message>
        <source>阿格尼桑维语</source>
        <translation>Anyin</translation>
    </message>
    <message>
        <source>阿舍宁卡语</source>
        <translation>Asháninka</translation>
    </message>
    <message>
        <source>埃菲克语</source>
        <translation>Efik</translation>
    </message>
    <message>
        <source>阿乔利语</source>
        <translation>Acoli</translation>
    </message>
    <message>
        <source>埃桑语</source>
        <translation>Esan</translation>
    </message>
    <message>
        <source>埃多语</source>
        <translation>Bini</translation>
    </message>
    <message>
        <source>阿卢尔语</source>
        <translation>Alur</translation>
    </message>
    <message>
        <source>阿亚库乔克丘亚语</source>
        <translation>Ayacucho Quechua</translation>
    </message>
    <message>
        <source>奥克语</source>
        <translation>Occitan</translation>
    </message>
    <message>
        <source>阿斯图里亚斯语</source>
        <translation>Asturian</translation>
    </message>
    <message>
        <source>阿拉贡语</source>
        <translation>Aragonese</translation>
    </message>
    <message>
        <source>阿法尔语</source>
        <translation>Afar</translation>
    </message>
    <message>
        <source>阿尔及利亚阿拉伯语</source>
        <translation>Algerian Arabic</translation>
    </message>
    <message>
        <source>巴布亚皮钦语</source>
        <translation>Tok Pisin</translation>
    </message>
    <message>
        <source>巴拉萨纳语</source>
        <translation>Barasana-Eduria</translation>
    </message>
    <message>
        <source>白苗文</source>
        <translation>Hmong Daw</translation>
    </message>
    <message>
        <source>柏柏尔语</source>
        <translation>Berber</translation>
    </message>
    <message>
        <source>比斯拉马语</source>
        <translation>Bislama</translation>
    </message>
    <message>
        <source>别姆巴语</source>
        <translation>Bemba</translation>
    </message>
    <message>
        <source>波塔瓦托米语</source>
        <translation>Potawatomi</translation>
    </message>
    <message>
        <source>布列塔尼语</source>
        <translation>Breton</translation>
    </message>
    <message>
        <source>波孔奇语</source>
        <translation>Poqomchi&apos;</translation>
    </message>
    <message>
        <source>班巴拉语</source>
        <translation>Bambara</translation>
    </message>
    <message>
        <source>北部马姆语</source>
        <translation>Northern Mam</translation>
    </message>
    <message>
        <source>巴里巴语</source>
        <translation>Baatonum</translation>
    </message>
    <message>
        <source>博科巴鲁语</source>
        <translation>Boko</translation>
    </message>
    <message>
        <source>布萨语</source>
        <translation>Busa</translation>
    </message>
    <message>
        <source>波拉语</source>
        <translation>Bola</translation>
    </message>
    <message>
        <source>巴里亚语</source>
        <translation>Bariai</translation>
    </message>
    <message>
        <source>班通安隆语</source>
        <translation>Bantoanon</translation>
    </message>
    <message>
        <source>班迪亚勒语</source>
        <translation>Bandial</translation>
    </message>
    <message>
        <source>巴卡语</source>
        <translation>Baka</translation>
    </message>
    <message>
        <source>邦邦语</source>
        <translation>Bambam</translation>
    </message>
    <message>
        <source>巴里语</source>
        <translation>Bari</translation>
    </message>
    <message>
        <source>布阿尔考钦语</source>
        <translation>Bualkhaw Chin</translation>
    </message>
    <message>
        <source>北部格雷博语</source>
        <translation>Northern Grebo</translation>
    </message>
    <message>
        <source>巴萨语</source>
        <translation>Basa</translation>
    </message>
    <message>
        <source>布卢语</source>
        <translation>Bulu</translation>
    </message>
    <message>
        <source>邦阿西楠语</source>
        <translation>Pangasinan</translation>
    </message>
    <message>
        <source>鲍勒语</source>
        <translation>Baoulé</translation>
    </message>
    <message>
        <source>比亚克语</source>
        <translation>Biak</translation>
    </message>
    <message>
        <source>巴塔克卡罗语</source>
        <translation>Batak Karo</translation>
    </message>
    <message>
        <source>波纳佩语</source>
        <translation>Pohnpeian</translation>
    </message>
    <message>
        <source>伯利兹克里奥尔语</source>
        <translation>Belize Kriol</translation>
    </message>
    <message>
        <source>巴拉圭瓜拉尼语</source>
        <translation>Paraguayan Guaraní</translation>
    </message>
    <message>
        <source>北部普埃布拉纳瓦特语</source>
        <translation>Northern Puebla Nahuatl</translation>
    </message>
    <message>
        <source>巴西葡萄牙语</source>
        <translation>Brazilian Portuguese</translation>
    </message>
    <message>
        <source>邦板牙语</source>
        <translation>Pampanga</translation>
    </message>
    <message>
        <source>北萨米语</source>
        <translation>Northern Sami</translation>
    </message>
    <message>
        <source>查莫罗语</source>
        <translation>Chamorro</translation>
    </message>
    <message>
        <source>茨瓦纳语</source>
        <translation>Tswana</translation>
    </message>
    <message>
        <source>车臣语</source>
        <translation>Chechen</translation>
    </message>
    <message>
        <source>查克玛语</source>
        <translation>Chakma</translation>
    </message>
    <message>
        <source>茨鲁语</source>
        <translation>Chru</translation>
    </message>
    <message>
        <source>茨瓦语</source>
        <translation>Tswa</translation>
    </message>
    <message>
        <source>楚瓦博语</source>
        <translation>Chuwabu</translation>
    </message>
    <message>
        <source>德顿语</source>
        <translation>Tetum</translation>
    </message>
    <message>
        <source>迪维希语</source>
        <translation>Dhivehi</translation>
    </message>
    <message>
        <source>丁卡语</source>
        <translation>Dinka</translation>
    </message>
    <message>
        <source>迪尤拉语</source>
        <translation>Dyula</translation>
    </message>
    <message>
        <source>迪塔马利语</source>
        <translation>Ditammari</translation>
    </message>
    <message>
        <source>达迪比语</source>
        <translation>Dadibi</translation>
    </message>
    <message>
        <source>蒂穆贡</source>
        <translation>Timugon Murut</translation>
    </message>
    <message>
        <source>东部卡加延</source>
        <translation>Kagayanen</translation>
    </message>
    <message>
        <source>丹美语</source>
        <translation>Adangme</translation>
    </message>
    <message>
        <source>杜阿拉语</source>
        <translation>Duala</translation>
    </message>
    <message>
        <source>帝力德顿语</source>
        <translation>Tetun Dili</translation>
    </message>
    <message>
        <source>德鲁语</source>
        <translation>Dehu</translation>
    </message>
    <message>
        <source>蒂夫语</source>
        <translation>Tiv</translation>
    </message>
    <message>
        <source>多巴巴塔克语</source>
        <translation>Batak Toba</translation>
    </message>
    <message>
        <source>地峡萨波特克语</source>
        <translation>Isthmus Zapotec</translation>
    </message>
    <message>
        <source>低地德语</source>
        <translation>Low German</translation>
    </message>
    <message>
        <source>恩都卡语</source>
        <translation>Eastern Maroon Creole</translation>
    </message>
    <message>
        <source>恩舍特语</source>
        <translation>Nsenga</translation>
    </message>
    <message>
        <source>恩泽马语</source>
        <translation>Nzima</translation>
    </message>
    <message>
        <source>恩加朱语</source>
        <translation>Ngaju</translation>
    </message>
    <message>
        <source>恩科里语</source>
        <translation>Nyankole</translation>
    </message>
    <message>
        <source>恩道语</source>
        <translation>Ndau</translation>
    </message>
    <message>
        <source>法罗语</source>
        <translation>Faroese</translation>
    </message>
    <message>
        <source>法兰钦语</source>
        <translation>Falam Chin</translation>
    </message>
    <message>
        <source>法拉法拉语</source>
        <translation>Farefare</translation>
    </message>
    <message>
        <source>佛得角克里奥尔语</source>
        <translation>Kabuverdianu</translation>
    </message>
    <message>
        <source>丰语</source>
        <translation>Fon</translation>
    </message>
    <message>
        <source>弗留利语</source>
        <translation>Friulian</translation>
    </message>
    <message>
        <source>法兰克</source>
        <translation>Frankish</translation>
    </message>
    <message>
        <source>梵语</source>
        <translation>Sanskrit</translation>
    </message>
    <message>
        <source>盖丘亚语</source>
        <translation>Quechua</translation>
    </message>
    <message>
        <source>瓜哈哈拉语</source>
        <translation>Guajajára</translation>
    </message>
    <message>
        <source>果发语</source>
        <translation>Gofa</translation>
    </message>
    <message>
        <source>格森语</source>
        <translation>Gusii</translation>
    </message>
    <message>
        <source>格巴亚语</source>
        <translation>Gbaya</translation>
    </message>
    <message>
        <source>龚语</source>
        <translation>Gun</translation>
    </message>
    <message>
        <source>刚果斯瓦希里语</source>
        <translation>Congo Swahili</translation>
    </message>
    <message>
        <source>圭米语</source>
        <translation>Ngäbere</translation>
    </message>
    <message>
        <source>瓜拉尼语</source>
        <translation>Guarani</translation>
    </message>
    <message>
        <source>高原马达加斯加语</source>
        <translation>Plateau Malagasy</translation>
    </message>
    <message>
        <source>古英语</source>
        <translation>Old English</translation>
    </message>
    <message>
        <source>哈萨克语(西里尔)</source>
        <translation>Kazakh (Cyrillic)</translation>
    </message>
    <message>
        <source>黑山语</source>
        <translation>Montenegrin</translation>
    </message>
    <message>
        <source>哈卡钦语</source>
        <translation>Hakha Chin</translation>
    </message>
    <message>
        <source>胡里语</source>
        <translation>Huli</translation>
    </message>
    <message>
        <source>亥比语</source>
        <translation>Huba</translation>
    </message>
    <message>
        <source>赫雷罗语</source>
        <translation>Herero</translation>
    </message>
    <message>
        <source>胡帕语</source>
        <translation>Hupa</translation>
    </message>
    <message>
        <source>吉尔吉斯语</source>
        <translation>Kyrgyz</translation>
    </message>
    <message>
        <source>基切语</source>
        <translation>K&apos;iche&apos;</translation>
    </message>
    <message>
        <source>加莱拉语</source>
        <translation>Galela</translation>
    </message>
    <message>
        <source>加泰罗尼亚语</source>
        <translation>Catalan</translation>
    </message>
    <message>
        <source>基里巴斯语</source>
        <translation>Gilbertese</translation>
    </message>
    <message>
        <source>景颇语</source>
        <translation>Kachin</translation>
    </message>
    <message>
        <source>加语</source>
        <translation>Ga</translation>
    </message>
    <message>
        <source>金邦杜语</source>
        <translation>Kimbundu</translation>
    </message>
    <message>
        <source>加利富纳语</source>
        <translation>Garifuna</translation>
    </message>
    <message>
        <source>加拿大法语</source>
        <translation>Canadian French</translation>
    </message>
    <message>
        <source>卡拜尔语</source>
        <translation>Kabyle</translation>
    </message>
    <message>
        <source>卡韦卡尔语</source>
        <translation>Cabécar</translation>
    </message>
    <message>
        <source>卡克奇克尔语</source>
        <translation>Kaqchikel</translation>
    </message>
    <message>
        <source>凯克其语</source>
        <translation>Kekchí</translation>
    </message>
    <message>
        <source>坎帕语</source>
        <translation>Ajyíninka Apurucayali</translation>
    </message>
    <message>
        <source>科普特语</source>
        <translation>Coptic</translation>
    </message>
    <message>
        <source>科奇语</source>
        <translation>Cogui</translation>
    </message>
    <message>
        <source>库尔德语(库尔曼奇语)</source>
        <translation>Kurdish (Kurmanji)</translation>
    </message>
    <message>
        <source>库尔德语(索拉尼语)</source>
        <translation>Kurdish (Sorani)</translation>
    </message>
    <message>
        <source>库阿努阿语</source>
        <translation>Kuanua</translation>
    </message>
    <message>
        <source>库斯科克丘亚语</source>
        <translation>Cusco Quechua</translation>
    </message>
    <message>
        <source>卡平阿马朗伊语</source>
        <translation>Kapingamarangi</translation>
    </message>
    <message>
        <source>克里米亚鞑靼语</source>
        <translation>Crimean Tatar</translation>
    </message>
    <message>
        <source>卡尔梅克卫拉特语</source>
        <translation>Kalmyk</translation>
    </message>
    <message>
        <source>克利科语</source>
        <translation>Keliko</translation>
    </message>
    <message>
        <source>卡库瓦语</source>
        <translation>Kakwa</translation>
    </message>
    <message>
        <source>卡乌龙语</source>
        <translation>Kaulong</translation>
    </message>
    <message>
        <source>库隆语</source>
        <translation>Kulung</translation>
    </message>
    <message>
        <source>卡纳尔高地</source>
        <translation>Cañar Highland Quichua</translation>
    </message>
    <message>
        <source>库克群岛毛利语</source>
        <translation>Rarotongan</translation>
    </message>
    <message>
        <source>卡比耶语</source>
        <translation>Kabiyè</translation>
    </message>
    <message>
        <source>卡姆巴语</source>
        <translation>Kamba</translation>
    </message>
    <message>
        <source>卡昂多语</source>
        <translation>Kaonde</translation>
    </message>
    <message>
        <source>喀麦隆皮钦语</source>
        <translation>Cameroon Pidgin</translation>
    </message>
    <message>
        <source>卡努里语</source>
        <translation>Kanuri</translation>
    </message>
    <message>
        <source>康沃尔语</source>
        <translation>Cornish</translation>
    </message>
    <message>
        <source>卡舒比语</source>
        <translation>Kashubian</translation>
    </message>
    <message>
        <source>卢旺达语</source>
        <translation>Kinyarwanda</translation>
    </message>
    <message>
        <source>隆迪语</source>
        <translation>Rundi</translation>
    </message>
    <message>
        <source>卢干达语</source>
        <translation>Ganda</translation>
    </message>
    <message>
        <source>卢克帕语</source>
        <translation>Lukpa</translation>
    </message>
    <message>
        <source>罗姆语</source>
        <translation>Romany</translation>
    </message>
    <message>
        <source>隆韦语</source>
        <translation>Lomwe</translation>
    </message>
    <message>
        <source>罗维那语</source>
        <translation>Roviana</translation>
    </message>
    <message>
        <source>勒期语</source>
        <translation>Lashi</translation>
    </message>
    <message>
        <source>临高语</source>
        <translation>Lingao</translation>
    </message>
    <message>
        <source>罗子语</source>
        <translation>Lozi</translation>
    </message>
    <message>
        <source>卢巴开赛语</source>
        <translation>Luba-Lulua</translation>
    </message>
    <message>
        <source>卢巴</source>
        <translation>Luba-Katanga</translation>
    </message>
    <message>
        <source>隆打语</source>
        <translation>Lunda</translation>
    </message>
    <message>
        <source>卢乌德语</source>
        <translation>Luwo</translation>
    </message>
    <message>
        <source>卢瓦来语</source>
        <translation>Luvale</translation>
    </message>
    <message>
        <source>林堡语</source>
        <translation>Limburgan</translation>
    </message>
    <message>
        <source>逻辑语</source>
        <translation>Lojban</translation>
    </message>
    <message>
        <source>马恩岛语</source>
        <translation>Manx</translation>
    </message>
    <message>
        <source>马里语</source>
        <translation>Mari</translation>
    </message>
    <message>
        <source>马姆语</source>
        <translation>Mam</translation>
    </message>
    <message>
        <source>曼尼普尔语</source>
        <translation>Manipuri</translation>
    </message>
    <message>
        <source>摩图语</source>
        <translation>Motu</translation>
    </message>
    <message>
        <source>马拉瑙语</source>
        <translation>Maranao</translation>
    </message>
    <message>
        <source>马勒语</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>马都拉语</source>
        <translation>Madurese</translation>
    </message>
    <message>
        <source>莫西语</source>
        <translation>Mossi</translation>
    </message>
    <message>
        <source>穆图凡语</source>
        <translation>Tututepec Mixtec</translation>
    </message>
    <message>
        <source>米佐语</source>
        <translation>Lushai</translation>
    </message>
    <message>
        <source>毛里求斯克里奥尔语</source>
        <translation>Morisyen</translation>
    </message>
    <message>
        <source>姆班杜语</source>
        <translation>Umbundu</translation>
    </message>
    <message>
        <source>马普切语</source>
        <translation>Mapudungun</translation>
    </message>
    <message>
        <source>米斯特克语</source>
        <translation>Mixtec</translation>
    </message>
    <message>
        <source>马库阿语</source>
        <translation>Makhuwa</translation>
    </message>
    <message>
        <source>曼代灵西马隆贡语</source>
        <translation>Batak Mandailing</translation>
    </message>
    <message>
        <source>曼布韦</source>
        <translation>Mambwe-Lungu</translation>
    </message>
    <message>
        <source>门诺低地德语</source>
        <translation>Plautdietsch</translation>
    </message>
    <message>
        <source>米兰达语</source>
        <translation>Mirandese</translation>
    </message>
    <message>
        <source>迈蒂利语</source>
        <translation>Maithili</translation>
    </message>
    <message>
        <source>马来语克里奥尔语</source>
        <translation>Baba Malay</translation>
    </message>
    <message>
        <source>纳瓦特尔语</source>
        <translation>Nahuatl</translation>
    </message>
    <message>
        <source>南阿塞拜疆语</source>
        <translation>South Azerbaijani</translation>
    </message>
    <message>
        <source>南玻利维亚克丘亚语</source>
        <translation>South Bolivian Quechua</translation>
    </message>
    <message>
        <source>弄巴湾语</source>
        <translation>Nimoa</translation>
    </message>
    <message>
        <source>努曼干语</source>
        <translation>Numanggang</translation>
    </message>
    <message>
        <source>纳特尼语</source>
        <translation>Nateni</translation>
    </message>
    <message>
        <source>尼亚库萨语</source>
        <translation>Nyakyusa-Ngonde</translation>
    </message>
    <message>
        <source>纽埃语</source>
        <translation>Niuean</translation>
    </message>
    <message>
        <source>尼亚斯语</source>
        <translation>Nias</translation>
    </message>
    <message>
        <source>涅姆巴语</source>
        <translation>Nyemba</translation>
    </message>
    <message>
        <source>尼荣圭语</source>
        <translation>Nyungwe</translation>
    </message>
    <message>
        <source>纳瓦霍语</source>
        <translation>Navajo</translation>
    </message>
    <message>
        <source>尼亚内卡语</source>
        <translation>Nyaneka</translation>
    </message>
    <message>
        <source>尼日利亚皮钦语</source>
        <translation>Nigerian Pidgin</translation>
    </message>
    <message>
        <source>南恩德贝莱语</source>
        <translation>South Ndebele</translation>
    </message>
    <message>
        <source>帕皮阿门托语</source>
        <translation>Papiamento</translation>
    </message>
    <message>
        <source>派特语</source>
        <translation>Paite Chin</translation>
    </message>
    <message>
        <source>佩勒</source>
        <translation>Kpelle</translation>
    </message>
    <message>
        <source>皮京语</source>
        <translation>Pijin</translation>
    </message>
    <message>
        <source>帕潘特拉托托纳克语</source>
        <translation>Papantla Totonac</translation>
    </message>
    <message>
        <source>切诺基语</source>
        <translation>Cherokee</translation>
    </message>
    <message>
        <source>奇南特克语</source>
        <translation>Sochiapam Chinantec</translation>
    </message>
    <message>
        <source>齐马内语</source>
        <translation>Tsimané</translation>
    </message>
    <message>
        <source>乔奎语</source>
        <translation>Chokwe</translation>
    </message>
    <message>
        <source>乔皮语</source>
        <translation>Chopi</translation>
    </message>
    <message>
        <source>丘克语</source>
        <translation>Chuukese</translation>
    </message>
    <message>
        <source>钦博拉索高地克丘亚语</source>
        <translation>Chimborazo Highland Quichua</translation>
    </message>
    <message>
        <source>恰蒂斯加尔语</source>
        <translation>Chhattisgarhi</translation>
    </message>
    <message>
        <source>塞舌尔克里奥尔语</source>
        <translation>Seselwa Creole French</translation>
    </message>
    <message>
        <source>山地马里语</source>
        <translation>Western Mari</translation>
    </message>
    <message>
        <source>舒阿尔语</source>
        <translation>Shuar</translation>
    </message>
    <message>
        <source>苏奥语</source>
        <translation>Suau</translation>
    </message>
    <message>
        <source>桑贝里吉语</source>
        <translation>Saliba</translation>
    </message>
    <message>
        <source>萨鲍特语</source>
        <translation>Sabaot</translation>
    </message>
    <message>
        <source>圣马特奥德马尔</source>
        <translation>San Mateo Del Mar Huave</translation>
    </message>
    <message>
        <source>斯哈语</source>
        <translation>Machame</translation>
    </message>
    <message>
        <source>萨拉马坎语</source>
        <translation>Saramaccan</translation>
    </message>
    <message>
        <source>桑格语</source>
        <translation>Sangir</translation>
    </message>
    <message>
        <source>塞纳语</source>
        <translation>Sena</translation>
    </message>
    <message>
        <source>圣萨尔瓦多刚果语</source>
        <translation>San Salvador Kongo</translation>
    </message>
    <message>
        <source>松格语</source>
        <translation>Songe</translation>
    </message>
    <message>
        <source>索西语</source>
        <translation>Tzotzil</translation>
    </message>
    <message>
        <source>斯高克伦语</source>
        <translation>S&apos;gaw Karen</translation>
    </message>
    <message>
        <source>苏格兰语</source>
        <translation>Scots</translation>
    </message>
    <message>
        <source>书面挪威语</source>
        <translation>Norwegian Bokmål</translation>
    </message>
    <message>
        <source>撒丁语</source>
        <translation>Sardinian</translation>
    </message>
    <message>
        <source>掸语</source>
        <translation>Shan</translation>
    </message>
    <message>
        <source>塞尔维亚</source>
        <translation>Serbo-Croatian</translation>
    </message>
    <message>
        <source>斯威士语</source>
        <translation>Swati</translation>
    </message>
    <message>
        <source>上索布语</source>
        <translation>Upper Sorbian</translation>
    </message>
    <message>
        <source>提格雷语</source>
        <translation>Tigre</translation>
    </message>
    <message>
        <source>图阿雷格语</source>
        <translation>Tamashek</translation>
    </message>
    <message>
        <source>坦普尔马语</source>
        <translation>Tampulma</translation>
    </message>
    <message>
        <source>特丁钦语</source>
        <translation>Tedim Chin</translation>
    </message>
    <message>
        <source>图瓦语</source>
        <translation>Tuvinian</translation>
    </message>
    <message>
        <source>图马伊鲁穆语</source>
        <translation>Tuma-Irumu</translation>
    </message>
    <message>
        <source>腾内特语</source>
        <translation>Tennet</translation>
    </message>
    <message>
        <source>通加格语</source>
        <translation>Tungag</translation>
    </message>
    <message>
        <source>特索语</source>
        <translation>Teso</translation>
    </message>
    <message>
        <source>图瓦卢语</source>
        <translation>Tuvalu</translation>
    </message>
    <message>
        <source>特特拉语</source>
        <translation>Tetela</translation>
    </message>
    <message>
        <source>通布卡语</source>
        <translation>Tumbuka</translation>
    </message>
    <message>
        <source>托霍拉瓦尔语</source>
        <translation>Tojolabal</translation>
    </message>
    <message>
        <source>土柔语</source>
        <translation>Tooro</translation>
    </message>
    <message>
        <source>瓦拉莫语</source>
        <translation>Wolaytta</translation>
    </message>
    <message>
        <source>瓦瑞语</source>
        <translation>Waray</translation>
    </message>
    <message>
        <source>文达语</source>
        <translation>Venda</translation>
    </message>
    <message>
        <source>乌德穆尔特语</source>
        <translation>Udmurt</translation>
    </message>
    <message>
        <source>乌玛语</source>
        <translation>Uma</translation>
    </message>
    <message>
        <source>乌斯潘坦语</source>
        <translation>Uspanteco</translation>
    </message>
    <message>
        <source>瓦利语</source>
        <translation>Wali</translation>
    </message>
    <message>
        <source>佤语</source>
        <translation>Parauk</translation>
    </message>
    <message>
        <source>瓦吉语</source>
        <translation>Wagi</translation>
    </message>
    <message>
        <source>瓦里斯语</source>
        <translation>Waris</translation>
    </message>
    <message>
        <source>文约语</source>
        <translation>Usan</translation>
    </message>
    <message>
        <source>瓦利斯语</source>
        <translation>Wallisian</translation>
    </message>
    <message>
        <source>乌尔霍博语</source>
        <translation>Urhobo</translation>
    </message>
    <message>
        <source>瓦乌特拉马萨特克语</source>
        <translation>Huautla Mazatec</translation>
    </message>
    <message>
        <source>瓦尤语</source>
        <translation>Wayuu</translation>
    </message>
    <message>
        <source>瓦隆语</source>
        <translation>Walloon</translation>
    </message>
    <message>
        <source>希尔哈语</source>
        <translation>Tachelhit</translation>
    </message>
    <message>
        <source>叙利亚语</source>
        <translation>Syriac</translation>
    </message>
    <message>
        <source>夏威夷克里奥尔英语</source>
        <translation>Hawai&apos;i Creole English</translation>
    </message>
    <message>
        <source>西部拉威语</source>
        <translation>Western Lawa</translation>
    </message>
    <message>
        <source>锡达莫语</source>
        <translation>Sidamo</translation>
    </message>
    <message>
        <source>西布基农马诺布语</source>
        <translation>Western Bukidnon Manobo</translation>
    </message>
    <message>
        <source>西皮沃语</source>
        <translation>Shipibo-Conibo</translation>
    </message>
    <message>
        <source>西罗伊语</source>
        <translation>Siroi</translation>
    </message>
    <message>
        <source>西部玻利维亚瓜拉尼语</source>
        <translation>Western Bolivian Guaraní</translation>
    </message>
    <message>
        <source>西部克耶语</source>
        <translation>Western Kayah</translation>
    </message>
    <message>
        <source>希利盖农语</source>
        <translation>Hiligaynon</translation>
    </message>
    <message>
        <source>新挪威语</source>
        <translation>Norwegian Nynorsk</translation>
    </message>
    <message>
        <source>下索布语</source>
        <translation>Lower Sorbian</translation>
    </message>
    <message>
        <source>新通用语</source>
        <translation>Novial</translation>
    </message>
    <message>
        <source>西方国际语</source>
        <translation>Interlingue</translation>
    </message>
    <message>
        <source>雅加达语</source>
        <translation>Betawi</translation>
    </message>
    <message>
        <source>亚齐语</source>
        <translation>Achinese</translation>
    </message>
    <message>
        <source>印尼巽他语</source>
        <translation>Sundanese (Indonesia)</translation>
    </message>
    <message>
        <source>印尼爪哇语</source>
        <translation>Javanese (Indonesia)</translation>
    </message>
    <message>
        <source>伊卡语</source>
        <translation>Ika</translation>
    </message>
    <message>
        <source>伊兹语</source>
        <translation>Izii</translation>
    </message>
    <message>
        <source>约姆语</source>
        <translation>Yom</translation>
    </message>
    <message>
        <source>雅比姆语</source>
        <translation>Yabem</translation>
    </message>
    <message>
        <source>永贡语</source>
        <translation>Yongkom</translation>
    </message>
    <message>
        <source>邕北壮语</source>
        <translation>Yongbei Zhuang</translation>
    </message>
    <message>
        <source>伊普马语</source>
        <translation>Baruya</translation>
    </message>
    <message>
        <source>伊索科语</source>
        <translation>Isoko</translation>
    </message>
    <message>
        <source>伊班语</source>
        <translation>Iban</translation>
    </message>
    <message>
        <source>伊洛卡诺语</source>
        <translation>Iloko</translation>
    </message>
    <message>
        <source>伊巴纳格语</source>
        <translation>Ibanag</translation>
    </message>
    <message>
        <source>雅浦语</source>
        <translation>Yapese</translation>
    </message>
    <message>
        <source>因巴布拉高地克丘亚语</source>
        <translation>Imbabura Highland Quichua</translation>
    </message>
    <message>
        <source>伊多语</source>
        <translation>Ido</translation>
    </message>
    <message>
        <source>因特语</source>
        <translation>Interlingua</translation>
    </message>
    <message>
        <source>藏语</source>
        <translation>Tibetan</translation>
    </message>
    <message>
        <source>宗喀语</source>
        <translation>Dzongkha</translation>
    </message>
    <message>
        <source>中部伊富高语</source>
        <translation>Tuwali Ifugao</translation>
    </message>
    <message>
        <source>佐通钦语</source>
        <translation>Zotung Chin</translation>
    </message>
    <message>
        <source>中部杜顺语</source>
        <translation>Kadazan Dusun</translation>
    </message>
    <message>
        <source>中比科尔语</source>
        <translation>Central Bikol</translation>
    </message>
    <message>
        <source>泽塔尔语</source>
        <translation>Tzeltal</translation>
    </message>
    <message>
        <source>赞德语</source>
        <translation>Zande</translation>
    </message>
    <message>
        <source>中部普埃布拉纳瓦特语</source>
        <translation>Central Puebla Nahuatl</translation>
    </message>
    <message>
        <source>中部瓦斯特克纳瓦特语</source>
        <translation>Central Huasteca Nahuatl</translation>
    </message>
    <message>
        <source>中古法语</source>
        <translation>Middle French</translation>
    </message>
    <message>
        <source>道本语</source>
        <translation>Toki Pona</translation>
    </message>
    <message>
        <source>喀克其奎语</source>
        <translation>Western Kaqchikel</translation>
    </message>
</context>
<context>
    <name>LoadableModule</name>
    <message>
        <source>缺少 Lekto 的组件文件：%1</source>
        <translation>A component of Lekto is missing: %1</translation>
    </message>
    <message>
        <source>无法加载 Lekto 的组件 %1：%2</source>
        <translation>Cannot load the Lekto component %1: %2</translation>
    </message>
    <message>
        <source>Lekto 的组件 %1 不完整（缺少 %2）</source>
        <translation>The Lekto component %1 is incomplete (%2 is missing)</translation>
    </message>
</context>
<context>
    <name>LoadingSkeleton</name>
    <message>
        <source>正在翻译</source>
        <translation>Translating</translation>
    </message>
</context>
<context>
    <name>NavigationRail</name>
    <message>
        <source>PDF 工具</source>
        <translation>PDF tools</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>NewTabbedViewController</name>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
</context>
<context>
    <name>NotesMarkdown</name>
    <message>
        <source>（此处没有文字）</source>
        <translation>(no text here)</translation>
    </message>
    <message>
        <source>笔记</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>《%1》笔记</source>
        <translation>Notes on “%1”</translation>
    </message>
    <message>
        <source>没有笔记。</source>
        <translation>No notes.</translation>
    </message>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>写入不完整</source>
        <translation>The file was not written completely</translation>
    </message>
    <message>
        <source>配置文件夹 %1 是只读的</source>
        <translation>The configuration folder %1 is read-only</translation>
    </message>
</context>
<context>
    <name>ResultCard</name>
    <message>
        <source>翻译结果 %1</source>
        <translation>Translation result %1</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>复制 %1</source>
        <translation>Copy %1</translation>
    </message>
</context>
<context>
    <name>SameOriginRedirects</name>
    <message>
        <source>服务重定向到其他地址</source>
        <translation>The service redirected to another address</translation>
    </message>
</context>
<context>
    <name>SectionList</name>
    <message>
        <source>AI 助手</source>
        <translation>AI assistant</translation>
    </message>
    <message>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <source>阅读</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>批注</source>
        <translation>Annotations</translation>
    </message>
    <message>
        <source>性能</source>
        <translation>Performance</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>Translation</translation>
    </message>
</context>
<context>
    <name>ServiceMap</name>
    <message>
        <source>Bing 翻译</source>
        <translation>Bing Translator</translation>
    </message>
    <message>
        <source>DeepL 翻译</source>
        <translation>DeepL Translate</translation>
    </message>
    <message>
        <source>Google 翻译</source>
        <translation>Google Translate</translation>
    </message>
    <message>
        <source>Yandex 翻译</source>
        <translation>Yandex Translate</translation>
    </message>
    <message>
        <source>火山翻译 Free</source>
        <translation>Volcano Translate Free</translation>
    </message>
    <message>
        <source>剑桥词典</source>
        <translation>Cambridge Dictionary</translation>
    </message>
    <message>
        <source>百度翻译</source>
        <translation>Baidu Translate</translation>
    </message>
    <message>
        <source>彩云小译</source>
        <translation>Caiyun Xiaoyi</translation>
    </message>
    <message>
        <source>火山翻译</source>
        <translation>Volcano Translate</translation>
    </message>
    <message>
        <source>小牛翻译</source>
        <translation>NiuTrans</translation>
    </message>
    <message>
        <source>有道翻译</source>
        <translation>Youdao Translate</translation>
    </message>
    <message>
        <source>智谱 AI</source>
        <translation>Zhipu AI</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>重启后生效</source>
        <translation>Takes effect after a restart</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>自定义您的PDF阅读器以获得最佳体验</source>
        <translation>Customize your PDF reader for the best experience</translation>
    </message>
    <message>
        <source>常规设置</source>
        <translation>General settings</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>选择应用界面语言</source>
        <translation>Choose the language of the interface</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>主题</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>选择应用界面主题</source>
        <translation>Choose the theme of the interface</translation>
    </message>
    <message>
        <source>启动设置</source>
        <translation>Startup</translation>
    </message>
    <message>
        <source>设置应用启动时的行为</source>
        <translation>What the program does when it starts</translation>
    </message>
    <message>
        <source>打开主页</source>
        <translation>Open the home page</translation>
    </message>
    <message>
        <source>打开最后阅读的文档</source>
        <translation>Open the document read last</translation>
    </message>
    <message>
        <source>显示打开文件对话框</source>
        <translation>Show the open file dialog</translation>
    </message>
    <message>
        <source>自动检查更新</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message>
        <source>应用启动时自动检查新版本</source>
        <translation>Check for a new version when the program starts</translation>
    </message>
    <message>
        <source>此版本不联网检查更新</source>
        <translation>This version does not check for updates online</translation>
    </message>
    <message>
        <source>匿名使用数据收集</source>
        <translation>Anonymous usage data</translation>
    </message>
    <message>
        <source>帮助我们改进产品（不包含个人信息）</source>
        <translation>Help us improve the product (no personal information)</translation>
    </message>
    <message>
        <source>本程序不收集任何使用数据</source>
        <translation>This program collects no usage data</translation>
    </message>
    <message>
        <source>阅读设置</source>
        <translation>Reading settings</translation>
    </message>
    <message>
        <source>单页</source>
        <translation>Single page</translation>
    </message>
    <message>
        <source>双页</source>
        <translation>Two pages</translation>
    </message>
    <message>
        <source>连续</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>默认阅读模式</source>
        <translation>Default reading mode</translation>
    </message>
    <message>
        <source>设置打开文档时的默认显示方式</source>
        <translation>How documents are shown when they open</translation>
    </message>
    <message>
        <source>缩放级别</source>
        <translation>Zoom level</translation>
    </message>
    <message>
        <source>默认缩放比例</source>
        <translation>Default zoom</translation>
    </message>
    <message>
        <source>设置文档的默认显示大小</source>
        <translation>The size documents are shown at when they open</translation>
    </message>
    <message>
        <source>翻页动画</source>
        <translation>Page turn animation</translation>
    </message>
    <message>
        <source>设置翻页时的过渡效果</source>
        <translation>The transition shown when turning pages</translation>
    </message>
    <message>
        <source>滑动</source>
        <translation>Slide</translation>
    </message>
    <message>
        <source>淡入淡出</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>无动画</source>
        <translation>None</translation>
    </message>
    <message>
        <source>批注设置</source>
        <translation>Annotation settings</translation>
    </message>
    <message>
        <source>默认批注颜色</source>
        <translation>Default annotation colour</translation>
    </message>
    <message>
        <source>设置批注工具的默认颜色</source>
        <translation>The colour the annotation tools start with</translation>
    </message>
    <message>
        <source>性能设置</source>
        <translation>Performance settings</translation>
    </message>
    <message>
        <source>预加载页数</source>
        <translation>Pages to preload</translation>
    </message>
    <message>
        <source>设置当前页面前后预加载的页数</source>
        <translation>How many pages before and after the current one are prepared</translation>
    </message>
    <message numerus="yes">
        <source>%n页</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
    <message>
        <source>页面缓存</source>
        <translation>Page cache</translation>
    </message>
    <message>
        <source>设置已渲染页面占用的内存上限</source>
        <translation>The memory rendered pages may take</translation>
    </message>
    <message>
        <source>快捷键设置</source>
        <translation>Shortcut settings</translation>
    </message>
    <message>
        <source>自定义常用操作的快捷键</source>
        <translation>Customize the keys of common actions</translation>
    </message>
    <message>
        <source>添加自定义快捷键</source>
        <translation>Add a custom shortcut</translation>
    </message>
    <message>
        <source>所有操作都已有快捷键</source>
        <translation>Every action has a shortcut</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>无法保存设置: %1</source>
        <translation>Could not save the settings: %1</translation>
    </message>
    <message>
        <source>设置已保存</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>保存更改？</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>设置有未保存的更改。</source>
        <translation>The settings have unsaved changes.</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>将所有设置恢复为默认值？</source>
        <translation>Restore every setting to its default?</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>原色</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>夜间</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>护眼</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>纸张颜色</source>
        <translation>Paper colour</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>页面配色</source>
        <translation>Page colours</translation>
    </message>
    <message>
        <source>夜间阅读时页面为深色，图片保持原色</source>
        <translation>Pages for reading at night: dark paper, light text, pictures in their own colours</translation>
    </message>
</context>
<context>
    <name>ShortcutBindings</name>
    <message>
        <source>文件操作</source>
        <translation>File</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>导航操作</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>跳转到页码</source>
        <translation>Go to page</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>下一个标签页</source>
        <translation>Next tab</translation>
    </message>
    <message>
        <source>上一个标签页</source>
        <translation>Previous tab</translation>
    </message>
    <message>
        <source>关闭标签页</source>
        <translation>Close tab</translation>
    </message>
    <message>
        <source>视图操作</source>
        <translation>View</translation>
    </message>
    <message>
        <source>全屏模式</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>适合宽度</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>实际大小</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>批注操作</source>
        <translation>Annotation</translation>
    </message>
    <message>
        <source>高亮文本</source>
        <translation>Highlight text</translation>
    </message>
    <message>
        <source>向下滚动一行</source>
        <translation>Scroll down a line</translation>
    </message>
    <message>
        <source>向上滚动一行</source>
        <translation>Scroll up a line</translation>
    </message>
    <message>
        <source>放大（备用键）</source>
        <translation>Zoom in (other key)</translation>
    </message>
    <message>
        <source>放大（第二备用键）</source>
        <translation>Zoom in (third key)</translation>
    </message>
    <message>
        <source>缩小（备用键）</source>
        <translation>Zoom out (other key)</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>重做（备用键）</source>
        <translation>Redo (other key)</translation>
    </message>
    <message>
        <source>向下翻屏</source>
        <translation>Scroll down a screen</translation>
    </message>
    <message>
        <source>向上翻屏</source>
        <translation>Scroll up a screen</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>第一页</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>最后一页</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>搜索操作</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>搜索文档</source>
        <translation>Find in document</translation>
    </message>
    <message>
        <source>下一个匹配</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>上一个匹配</source>
        <translation>Previous match</translation>
    </message>
    <message>
        <source>下一个匹配（在搜索框中）</source>
        <translation>Next match (in the search field)</translation>
    </message>
    <message>
        <source>上一个匹配（在搜索框中）</source>
        <translation>Previous match (in the search field)</translation>
    </message>
    <message>
        <source>关闭搜索</source>
        <translation>Close search</translation>
    </message>
    <message>
        <source>切换页面配色</source>
        <translation>Switch page colours</translation>
    </message>
</context>
<context>
    <name>ShortcutList</name>
    <message>
        <source>%1的快捷键</source>
        <translation>Shortcut for %1</translation>
    </message>
    <message>
        <source>修改 %1</source>
        <translation>Change %1</translation>
    </message>
    <message>
        <source>快捷键 %1 已用于“%2”</source>
        <translation>The shortcut %1 is already used by “%2”</translation>
    </message>
</context>
<context>
    <name>SortOption</name>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>File size</translation>
    </message>
</context>
<context>
    <name>TabButton</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TabStrip</name>
    <message>
        <source>更多标签</source>
        <translation>More tabs</translation>
    </message>
</context>
<context>
    <name>TranslationPage</name>
    <message>
        <source>翻译输入</source>
        <translation>Text to translate</translation>
    </message>
    <message>
        <source>请输入或粘贴需要翻译的文本...</source>
        <translation>Type or paste the text to translate...</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>源语言</source>
        <translation>Source language</translation>
    </message>
    <message>
        <source>交换语言</source>
        <translation>Swap languages</translation>
    </message>
    <message>
        <source>目标语言</source>
        <translation>Target language</translation>
    </message>
</context>
<context>
    <name>TranslationPageModel</name>
    <message>
        <source>翻译失败：%1</source>
        <translation>Translation failed: %1</translation>
    </message>
    <message>
        <source>未能开始</source>
        <translation>could not start</translation>
    </message>
</context>
<context>
    <name>TranslationSettingsSection</name>
    <message>
        <source>密钥</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>应用 ID</source>
        <translation>App ID</translation>
    </message>
    <message>
        <source>应用密钥</source>
        <translation>App key</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Translation settings</translation>
    </message>
    <message>
        <source>这些设置立即生效；密钥保存在系统钥匙串中</source>
        <translation>These settings take effect at once; keys are stored in the system keychain</translation>
    </message>
    <message>
        <source>翻译服务</source>
        <translation>Translation services</translation>
    </message>
    <message>
        <source>勾选要使用的翻译服务，并排好结果的顺序</source>
        <translation>Tick the translation services to use and put their results in order</translation>
    </message>
    <message>
        <source>可选语言</source>
        <translation>Available languages</translation>
    </message>
    <message>
        <source>翻译面板的语言菜单中列出的语言</source>
        <translation>The languages listed in the translation panel&apos;s language menus</translation>
    </message>
    <message>
        <source>默认语言</source>
        <translation>Default languages</translation>
    </message>
    <message>
        <source>新打开的翻译面板使用的源语言和目标语言</source>
        <translation>The source and target language a newly opened translation panel uses</translation>
    </message>
    <message>
        <source>自动复制</source>
        <translation>Automatic copy</translation>
    </message>
    <message>
        <source>翻译完成后把一个服务的结果复制到剪贴板</source>
        <translation>Copy one service&apos;s result to the clipboard when a translation finishes</translation>
    </message>
    <message>
        <source>代理</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>通过 HTTP 代理访问翻译服务</source>
        <translation>Reach the translation services through an HTTP proxy</translation>
    </message>
    <message>
        <source>密钥保存在系统钥匙串中，不写入设置文件</source>
        <translation>Keys are stored in the system keychain, never in the settings file</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>筛选语言</source>
        <translation>Filter languages</translation>
    </message>
    <message>
        <source>默认源语言</source>
        <translation>Default source language</translation>
    </message>
    <message>
        <source>默认目标语言</source>
        <translation>Default target language</translation>
    </message>
    <message>
        <source>自动复制翻译结果</source>
        <translation>Copy translations automatically</translation>
    </message>
    <message>
        <source>自动复制的服务</source>
        <translation>Service to copy from</translation>
    </message>
    <message>
        <source>第一个翻译服务</source>
        <translation>The first translation service</translation>
    </message>
    <message>
        <source>使用代理</source>
        <translation>Use a proxy</translation>
    </message>
    <message>
        <source>代理地址</source>
        <translation>Proxy address</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>测试 %1</source>
        <translation>Test %1</translation>
    </message>
    <message>
        <source>%1 测试结果</source>
        <translation>%1 test result</translation>
    </message>
    <message>
        <source>已保存到系统钥匙串</source>
        <translation>Saved to the system keychain</translation>
    </message>
    <message>
        <source>无法保存到系统钥匙串：%1</source>
        <translation>Could not save to the system keychain: %1</translation>
    </message>
    <message>
        <source>正在测试…</source>
        <translation>Testing…</translation>
    </message>
    <message>
        <source>测试成功：%1</source>
        <translation>Test passed: %1</translation>
    </message>
    <message>
        <source>测试失败：%1</source>
        <translation>Test failed: %1</translation>
    </message>
    <message>
        <source>密钥不在系统钥匙串中：%1</source>
        <translation>The keys are not in the system keychain: %1</translation>
    </message>
    <message>
        <source>无法保存到系统钥匙串：%1；%2</source>
        <translation>Cannot save to the system keychain: %1; %2</translation>
    </message>
</context>
<context>
    <name>TranslatorView</name>
    <message>
        <source>正在加载</source>
        <translation>Loading</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lekto 已在运行，已交给运行中的窗口</source>
        <translation>Lekto is already running; the files were handed to the running window</translation>
    </message>
    <message>
        <source>Lekto 已在运行</source>
        <translation>Lekto is already running</translation>
    </message>
    <message>
        <source>另一个 Lekto 窗口已经打开，请切换到它。</source>
        <translation>Another Lekto window is already open. Please switch to it.</translation>
    </message>
</context>
<context>
    <name>LektoPdf</name>
    <message>
        <source>%1 需要一个值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>未知选项：%1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>%1 不是数字</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>角度必须是 90 的倍数</source>
        <translation>The angle must be a multiple of 90</translation>
    </message>
    <message>
        <source>未知格式：%1（可用 docx、odt、png、jpeg、txt）</source>
        <translation>Unknown format: %1 (use docx, odt, png, jpeg or txt)</translation>
    </message>
    <message>
        <source>未知位置：%1（可用 center、top-left、top-right、bottom-left、bottom-right）</source>
        <translation>Unknown position: %1 (use center, top-left, top-right, bottom-left or bottom-right)</translation>
    </message>
    <message>
        <source>无法识别颜色：%1（请写成 #RRGGBB，如 #808080）</source>
        <translation>Unknown colour: %1 (write it as #RRGGBB, such as #808080)</translation>
    </message>
    <message>
        <source>未知压缩级别：%1（可用 light、standard、strong）</source>
        <translation>Unknown compression level: %1 (use light, standard or strong)</translation>
    </message>
    <message>
        <source>文件已无法再压缩：%1 字节</source>
        <translation>The file cannot be made any smaller: %1 bytes</translation>
    </message>
    <message>
        <source>%1 → %2 字节</source>
        <translation>%1 → %2 bytes</translation>
    </message>
    <message>
        <source>未给出权限密码：已设置一个随机的权限密码，限制在其他阅读器中同样有效</source>
        <translation>No owner password was given: a random one was set, so the restrictions hold in other readers too</translation>
    </message>
    <message>
        <source>已写入 %1 页</source>
        <translation>Pages written: %1</translation>
    </message>
    <message>
        <source>%1 不是有效的%2</source>
        <translation>%1 is not a valid %2</translation>
    </message>
    <message>
        <source>页码</source>
        <translation>page number</translation>
    </message>
    <message>
        <source>搜索词为空</source>
        <translation>The search term is empty</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>width</translation>
    </message>
    <message>
        <source>宽度必须在 1 到 20000 像素之间</source>
        <translation>The width must be between 1 and 20000 pixels</translation>
    </message>
    <message>
        <source>无法写入：%1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>线程数</source>
        <translation>worker count</translation>
    </message>
    <message>
        <source>缩放必须大于 0 且不超过 16</source>
        <translation>The zoom must be above 0 and at most 16</translation>
    </message>
    <message>
        <source>无法读取：%1</source>
        <translation>Cannot read %1</translation>
    </message>
</context>
</TS>
