// The clients of Maringá PR.
#include "billing/nfse/cities_abrasf/KalvoWsdlMaringaPR.h"

#include "billing/nfse/core/KalvoWsdlGenerico.h"
#include "framework/core/Literal.h"

QString TWsdlServicoPR0209::Operar(const QString &xml, const QString &operacao)
{
    if (Url().trimmed().isEmpty())
        throw EnException(L("O endereço do serviço de NFS-e de Maringá (sistema 19) não está configurado."));
    TnOperacaoSoap op;
    op.Namespace = Url();
    op.Operacao = operacao;
    op.Argumentos = {{L("xml"), xml}};
    op.SoapAction = Url() + u'#' + operacao;
    return nWsNfse::ChamarOperacao(RequisicaoSoap(), op);
}
