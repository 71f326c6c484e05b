// The reader's marking functions. Every occurrence of a text in the chapter's leaf elements is
// wrapped in a highlight element (or an underline span); the number found is left in
// MyApp_SearchResultCount, and MyApp_RemoveAllHighlights takes the marks away again. A highlight
// also leaves "results": one entry per mark, "order,offset,text;", where offset is the mark's column
// times the page height plus its top in the column (so offset / page height is its page), order
// its left within the column and text the words around it as escape() writes them.
var MyApp_SearchResultCount = 0;
var results = '';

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
    MyApp_CollectResults(keyword);
}

var MyApp_NeighbourLength = 12;

function MyApp_CollectResults(keyword) {
    results = '';
    var width = window.innerWidth, height = window.innerHeight;
    if (!(width > 0) || !(height > 0)) return;
    var marks = document.body.getElementsByTagName('highlight');
    var at = {};
    for (var i = 0; i < marks.length; i++) {
        var mark = marks[i], parent = mark.parentNode;
        var column = Math.floor(mark.offsetLeft / width);
        var offset = Math.round(column * height + mark.offsetTop);
        var order = Math.round(mark.offsetLeft - column * width);
        // The n-th mark of its element: the text around the n-th occurrence.
        var key = parent ? parent.__id : i;
        var n = at[key] || 0;
        at[key] = n + 1;
        var text = parent ? parent.innerText : keyword;
        var from = -1;
        for (var k = 0; k <= n; k++) from = text.indexOf(keyword, from + 1);
        if (from < 0) from = 0;
        var start = Math.max(0, from - MyApp_NeighbourLength);
        var around = text.substring(start, from + keyword.length + MyApp_NeighbourLength);
        results += order + ',' + offset + ',' + escape(around) + ';';
    }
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
