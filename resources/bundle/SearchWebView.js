// The reader's marking functions. Every occurrence of a text in the chapter's leaf elements is
// wrapped in a highlight element (or an underline span); the number found is left in
// MyApp_SearchResultCount, and MyApp_RemoveAllHighlights takes the marks away again.
var MyApp_SearchResultCount = 0;

function MyApp_escape(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function MyApp_MarkAllOccurencesOfString(keyword, open, close) {
    MyApp_SearchResultCount = 0;
    if (!keyword) return;
    var all = document.body.getElementsByTagName('*');
    for (var i = 0; i < all.length; i++) {
        var element = all[i];
        var tag = element.tagName;
        if (element.children.length > 0 || tag === 'SCRIPT' || tag === 'STYLE' || tag === 'HIGHLIGHT') continue;
        var text = element.innerText;
        if (text.indexOf(keyword) < 0) continue;
        var parts = text.split(keyword);
        MyApp_SearchResultCount += parts.length - 1;
        var out = [];
        for (var p = 0; p < parts.length; p++) out.push(MyApp_escape(parts[p]));
        element.innerHTML = out.join(open + MyApp_escape(keyword) + close);
    }
}

function MyApp_HighlightAllOccurencesOfString(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, '<highlight>', '</highlight>');
}

function MyApp_UnderlineAllOccurencesOfString(keyword) {
    MyApp_MarkAllOccurencesOfString(keyword, '<span class="MyAppUnderline" style="text-decoration: underline;">', '</span>');
}

function MyApp_RemoveAllHighlights() {
    MyApp_SearchResultCount = 0;
    var marks = document.body.getElementsByTagName('highlight');
    for (var i = 0; i < marks.length; i++) {
        var parent = marks[i].parentNode;
        if (parent) parent.innerHTML = parent.innerHTML.split('<highlight>').join('').split('</highlight>').join('');
    }
}
